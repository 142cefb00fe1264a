#include <zubfisheye/engine.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>

#include "kernels.h"
#include "lens_map.h"
#include "parallel_rows.h"

namespace zub {

bool FisheyePipeline::Configure(int centreRow, int centreCol, int Rh, int Rv, int width, int height) {
    m_width = m_height = m_radius = 0;
    // The lens map keeps every neighbourhood 4 pixels inside the edges.
    if (width < 5 || height < 5 || !CircleFitsFrame(centreRow, centreCol, Rh, Rv, width, height)) return false;
    const int radius = Rh > 0 ? Rh : 0;
    try {
        m_lensMap.resize(static_cast<std::size_t>(width) * height);
        m_panoMap.resize(static_cast<std::size_t>(kPanoColumns) * radius);
    } catch (const std::bad_alloc&) {
        m_lensMap = {};
        m_panoMap = {};
        return false;
    }
    BuildLensMapFor(MapRows::BottomUp, centreRow, centreCol, Rh, Rv, width, height, m_lensMap.data());
    BuildPanoMap(centreRow, centreCol, radius, width, height, m_panoMap.data());
    m_width = width;
    m_height = height;
    m_radius = radius;
    m_centreRow = centreRow;
    m_centreCol = centreCol;
    return true;
}

// The host frame is sampled from its last row up with a negative stride and
// the bytes of each pixel exchanged as FlipFrame exchanges them; the blend
// treats the three bytes alike, so exchanging after it gives the same bytes.
void FisheyePipeline::Process(const uint8_t* hostFrame, uint8_t* corrected, uint8_t* panorama,
                              Coverage coverage) const {
    if (!Configured()) return;
    // A panorama sample and its 2 x 2 neighbourhood lie within the radius and
    // a pixel; a view's samples stay inside its 2R box about the centre.
    struct Span {
        int first, end;
    };
    const auto span = [&](int centre, int size) {
        if (coverage == Coverage::kWholeFrame) return Span{0, size};
        const int64_t first = std::max<int64_t>(int64_t{centre} - m_radius - 1, 0);
        const int64_t end = std::min<int64_t>(int64_t{centre} + m_radius + 2, size);
        return first < end ? Span{static_cast<int>(first), static_cast<int>(end)} : Span{0, 0};
    };
    const Span rows = span(m_centreRow, m_height), cols = span(m_centreCol, m_width);
    const Kernels& kernels = ActiveKernels();
    const std::size_t row = static_cast<std::size_t>(m_width),
                      columns = static_cast<std::size_t>(cols.end - cols.first);
    const SampleBounds bounds{WideEnd(row * m_height * 3, 0), std::numeric_limits<uint32_t>::max()};
    const int stride = -m_width * 3;
    ParallelRows(rows.end - rows.first, columns, [&](int first, int last) {
        for (int r = rows.first + first; r < rows.first + last; ++r) {
            const std::size_t at = r * row + cols.first;
            kernels.sampleSwapped(hostFrame, stride, m_lensMap.data() + at, columns, bounds, corrected + at * 3);
        }
    });
    if (panorama) UnwrapPanorama(corrected, panorama, m_panoMap.data(), m_width, m_height, m_radius);
}

}  // namespace zub
