#include "panorama.h"

#include <stdexcept>

namespace zub::cli {

Panorama::Panorama(int width, int height, Circle circle)
    : m_circle(circle),
      m_corrected(static_cast<std::size_t>(width) * height * 3),
      m_pano(static_cast<std::size_t>(kPanoColumns) * circle.radius * 3) {
    if (!m_pipeline.Configure(circle.centreRow, circle.centreCol, circle.radius, circle.radius, width, height))
        throw std::runtime_error("the circle does not fit the frame");
}

const uint8_t* Panorama::Unwrap(const uint8_t* hostFrame) {
    m_pipeline.Process(hostFrame, m_corrected.data(), m_pano.data());
    return m_pano.data();
}

}  // namespace zub::cli
