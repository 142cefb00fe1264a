#include "panorama.h"

#include <cstring>

namespace zub::cli {

Panorama::Panorama(int width, int height, Circle circle, const std::optional<Size>& outputSize)
    : m_width(width),
      m_height(height),
      m_circle(circle),
      m_output(outputSize.value_or(Size{kPanoColumns, circle.radius})),
      m_lensMap(static_cast<std::size_t>(width) * height),
      m_panoMap(static_cast<std::size_t>(kPanoColumns) * circle.radius),
      m_flipped(static_cast<std::size_t>(width) * height * 3),
      m_corrected(m_flipped.size()),
      m_pano(m_panoMap.size() * 3),
      m_upright(m_pano.size()) {
    if (outputSize) m_scaled.resize(static_cast<std::size_t>(m_output.width) * m_output.height * 3);
    BuildLensMap(circle.centreRow, circle.centreCol, circle.radius, circle.radius, width, height, m_lensMap.data());
    BuildPanoMap(circle.centreRow, circle.centreCol, circle.radius, width, height, m_panoMap.data());
}

const uint8_t* Panorama::Unwrap(const uint8_t* hostFrame) {
    FlipFrame(hostFrame, m_flipped.data(), m_width, m_height, true);
    RemapFrame(m_flipped.data(), m_corrected.data(), m_lensMap.data(), m_width, m_height);
    UnwrapPanorama(m_corrected.data(), m_pano.data(), m_panoMap.data(), m_width, m_height, m_circle.radius);
    // Ring 0, the centre, is the first row of the unwrap; people stand upright
    // with the outermost ring on top.
    const std::size_t row = static_cast<std::size_t>(kPanoColumns) * 3;
    const int rings = m_circle.radius;
    for (int k = 0; k < rings; ++k) std::memcpy(&m_upright[k * row], &m_pano[(rings - 1 - k) * row], row);
    if (m_scaled.empty()) return m_upright.data();
    ResizeBilinear(m_scaled.data(), m_upright.data(), kPanoColumns, rings, m_output.width, m_output.height);
    return m_scaled.data();
}

}  // namespace zub::cli
