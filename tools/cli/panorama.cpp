#include "panorama.h"

namespace zub::cli {

Panorama::Panorama(int width, int height, Circle circle)
    : m_width(width),
      m_height(height),
      m_circle(circle),
      m_lensMap(static_cast<std::size_t>(width) * height),
      m_panoMap(static_cast<std::size_t>(kPanoColumns) * circle.radius),
      m_flipped(static_cast<std::size_t>(width) * height * 3),
      m_corrected(m_flipped.size()),
      m_pano(m_panoMap.size() * 3) {
    BuildLensMap(circle.centreRow, circle.centreCol, circle.radius, circle.radius, width, height, m_lensMap.data());
    BuildPanoMap(circle.centreRow, circle.centreCol, circle.radius, width, height, m_panoMap.data());
}

const uint8_t* Panorama::Unwrap(const uint8_t* hostFrame) {
    FlipFrame(hostFrame, m_flipped.data(), m_width, m_height, true);
    RemapFrame(m_flipped.data(), m_corrected.data(), m_lensMap.data(), m_width, m_height);
    UnwrapPanorama(m_corrected.data(), m_pano.data(), m_panoMap.data(), m_width, m_height, m_circle.radius);
    return m_pano.data();
}

}  // namespace zub::cli
