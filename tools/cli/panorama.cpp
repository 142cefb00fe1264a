/*
 * Runs each host frame through the pipeline's lens correction and unwrap, then flips the rows into
 * the caller's buffer, scaling last if a size was given.
 */
#include "panorama.h"

#include <cstring>
#include <stdexcept>

namespace zub::cli {

Panorama::Panorama(int width, int height, Circle circle, const std::optional<Size>& outputSize)
    : m_circle(circle),
      m_output(outputSize.value_or(Size{kPanoColumns, circle.radius})),
      m_corrected(static_cast<std::size_t>(width) * height * 3),
      m_pano(static_cast<std::size_t>(kPanoColumns) * circle.radius * 3) {
    // Stays empty without a requested size, which is how Unwrap knows to flip straight into rgb.
    if (outputSize) m_upright.resize(m_pano.size());
    if (!m_pipeline.Configure(circle, width, height)) throw std::runtime_error("the circle does not fit the frame");
}

void Panorama::Unwrap(const uint8_t* hostFrame, uint8_t* rgb) {
    m_pipeline.Process(hostFrame, m_corrected.data(), m_pano.data(), FisheyePipeline::Coverage::kCircleSquare);
    // Ring 0, the centre, is the first row of the unwrap; people stand upright
    // with the outermost ring on top.
    const std::size_t row = static_cast<std::size_t>(kPanoColumns) * 3;
    const int rings = m_circle.radius;
    uint8_t* upright = m_upright.empty() ? rgb : m_upright.data();
    // The flip reverses the row order: with radius 500, output row 0 takes ring 499 and row 499
    // takes ring 0.
    for (int k = 0; k < rings; ++k) std::memcpy(upright + k * row, &m_pano[(rings - 1 - k) * row], row);
    if (!m_upright.empty()) ResizeBilinear(rgb, m_upright.data(), kPanoColumns, rings, m_output.width, m_output.height);
}

}  // namespace zub::cli
