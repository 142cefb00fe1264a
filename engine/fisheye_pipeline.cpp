#include <zubfisheye/engine.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>

#include "kernels.h"
#include "lens_map.h"
#include "parallel_rows.h"

namespace zub {

bool FisheyePipeline::Configure(const Circle& circle, int width, int height) {
    m_width = m_height = m_radius = 0;
    // The lens map keeps every neighbourhood 4 pixels inside the edges.
    if (width < 5 || height < 5 || !CircleFitsFrame(circle, width, height)) return false;
    const int radius = circle.radius > 0 ? circle.radius : 0;
    try {
        m_lensMap.resize(static_cast<std::size_t>(width) * height);
        m_panoMap.resize(static_cast<std::size_t>(kPanoColumns) * radius);
    } catch (const std::bad_alloc&) {
        m_lensMap = {};
        m_panoMap = {};
        return false;
    }
    BuildLensMapFor(MapRows::BottomUp, circle.centreRow, circle.centreCol, circle.radius, circle.radiusV, width, height,
                    m_lensMap.data());
    BuildPanoMap(circle.centreRow, circle.centreCol, radius, width, height, m_panoMap.data());
    m_width = width;
    m_height = height;
    m_radius = radius;
    m_centreRow = circle.centreRow;
    m_centreCol = circle.centreCol;
    return true;
}

FisheyePipeline::Area FisheyePipeline::AreaOf(Coverage coverage) const {
    if (coverage == Coverage::kWholeFrame) return {0, m_height, 0, m_width};
    // A panorama sample and its 2 x 2 neighbourhood lie within the radius and
    // a pixel; a view's samples stay inside its 2R box about the centre.
    const auto first = [&](int centre) {
        return static_cast<int>(std::max<int64_t>(int64_t{centre} - m_radius - 1, 0));
    };
    const auto end = [&](int centre, int size) {
        return static_cast<int>(std::min<int64_t>(int64_t{centre} + m_radius + 2, size));
    };
    Area area{first(m_centreRow), end(m_centreRow, m_height), first(m_centreCol), end(m_centreCol, m_width)};
    if (area.rowFirst >= area.rowEnd || area.colFirst >= area.colEnd) area = {0, 0, 0, 0};
    return area;
}

// The host frame is sampled from its last row up with a negative stride and
// the bytes of each pixel exchanged as FlipFrame exchanges them; the blend
// treats the three bytes alike, so exchanging after it gives the same bytes.
void FisheyePipeline::CorrectRun(const uint8_t* hostFrame, uint8_t* corrected, int row, int first, int count) const {
    const std::size_t frame = static_cast<std::size_t>(m_width) * m_height;
    const SampleBounds bounds{WideEnd(frame * 3, 0), std::numeric_limits<uint32_t>::max()};
    const std::size_t at = static_cast<std::size_t>(row) * m_width + first;
    ActiveKernels().sampleSwapped(hostFrame, -m_width * 3, m_lensMap.data() + at, static_cast<std::size_t>(count),
                                  bounds, corrected + at * 3);
}

void FisheyePipeline::Process(const uint8_t* hostFrame, uint8_t* corrected, uint8_t* panorama,
                              Coverage coverage) const {
    if (!Configured()) return;
    const Area area = AreaOf(coverage);
    const int columns = area.colEnd - area.colFirst;
    ParallelRows(area.rowEnd - area.rowFirst, static_cast<std::size_t>(columns), [&](int first, int last) {
        for (int r = area.rowFirst + first; r < area.rowFirst + last; ++r)
            CorrectRun(hostFrame, corrected, r, area.colFirst, columns);
    });
    if (panorama) UnwrapPanorama(corrected, panorama, m_panoMap.data(), m_width, m_height, m_radius);
}

}  // namespace zub
