#include <zubfisheye/engine.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "bilinear.h"
#include "map_sampling.h"
#include "rotate.h"
#include "rotate_block.h"

namespace zub {

namespace {

constexpr int32_t kMidGrey = 128;

// The part of an n x n block, its top-left at (top, left) of the source, that
// lies inside the source: block rows 0..rows - 1, columns 0..columns - 1.
struct BlockPlace {
    int top, left;
    int rows, columns;
};

// A neighbourhood whose top-left lies inside the source but which reaches
// past its edge: the block pixels outside are mid-grey.
void BlendAcrossEdge(const uint8_t* src, int srcWidth, const BlockPlace& place, int32_t sy, int32_t sx, int32_t fy,
                     int32_t fx, uint8_t* out) {
    const auto at = [&](int32_t r, int32_t c, int channel) -> int32_t {
        if (r >= place.rows || c >= place.columns) return kMidGrey;
        return src[((static_cast<std::size_t>(place.top) + r) * srcWidth + place.left + c) * 3 + channel];
    };
    for (int c = 0; c < 3; ++c) {
        out[c] = ClampByte(BlendSum(at(sy, sx, c), at(sy, sx + 1, c), at(sy + 1, sx, c), at(sy + 1, sx + 1, c), fy, fx) >>
                           20);
    }
}

}  // namespace

// Output pixel (i, k) samples the block at row i cos + k sin, column
// k cos - i sin; samples in or past the block's last row or column are
// mid-grey. Each output row is worked out as entries into the source first
// and then sampled; the few neighbourhoods that cross the source edge are
// blended afterwards.
void RotateCropBlock(uint8_t* dst, const uint8_t* src, int srcWidth, int srcHeight, int startPixel, int n,
                     int outWidth, int outHeight, float angle, int radial) {
    const RotateSetup turn = RotateSetupFor(n, angle, radial);
    const int top = startPixel / srcWidth, left = startPixel % srcWidth;
    const BlockPlace place{top, left, std::clamp(srcHeight - top, 0, n), std::clamp(srcWidth - left, 0, n)};
    const std::size_t stride = static_cast<std::size_t>(srcWidth) * 3;
    const SampleBounds bounds{WideEnd(stride * srcHeight, stride),
                              static_cast<uint32_t>(srcWidth) * static_cast<uint32_t>(srcHeight)};
    const SamplePath path = BestSamplePath();
    // Neighbourhoods with their top-left up to these block rows and columns
    // lie wholly inside the source.
    const int32_t lastRow = place.rows - 2, lastColumn = place.columns - 2;
    const uint32_t rowsSampled = lastRow < 0 ? 0 : lastRow + 1, columnsSampled = lastColumn < 0 ? 0 : lastColumn + 1;
    const int32_t origin = top * srcWidth + left;
    const bool leavesSource = place.rows < n || place.columns < n;
    std::vector<MapEntry> row(static_cast<std::size_t>(outWidth));
    struct EdgeSample {
        int32_t x, sy, sx;
    };
    std::vector<EdgeSample> edge;  // samples of the row whose neighbourhood crosses the source edge
    for (int32_t i = turn.rowStart; i < turn.rowStart + outHeight; ++i) {
        int32_t t = i * turn.cs + turn.colStart * turn.sn;
        int32_t u = turn.colStart * turn.cs - i * turn.sn;
        for (MapEntry& e : row) {
            const int32_t sy = t >> 10;
            const int32_t sx = u >> 10;
            // Negative rows and columns wrap to large unsigned values.
            const bool inside = static_cast<uint32_t>(sy) < rowsSampled && static_cast<uint32_t>(sx) < columnsSampled;
            e = {t - sy * 1024, u - sx * 1024, inside ? origin + sy * srcWidth + sx : -1};
            t += turn.sn;
            u += turn.cs;
        }
        edge.clear();
        for (int32_t k = turn.colStart; leavesSource && k < turn.colStart + outWidth; ++k) {
            const int32_t sy = (i * turn.cs + k * turn.sn) >> 10;
            const int32_t sx = (k * turn.cs - i * turn.sn) >> 10;
            const bool sampled = sy >= 0 && sy <= n - 2 && sx >= 0 && sx <= n - 2;
            const bool crosses = sy < place.rows && sx < place.columns && (sy > lastRow || sx > lastColumn);
            if (sampled && crosses) edge.push_back({k - turn.colStart, sy, sx});
        }
        SampleEntries(path, src, srcWidth * 3, row.data(), row.size(), bounds, dst);
        for (const EdgeSample& e : edge) {
            BlendAcrossEdge(src, srcWidth, place, e.sy, e.sx, row[e.x].rowFraction, row[e.x].colFraction, dst + e.x * 3);
        }
        dst += row.size() * 3;
    }
}

// The whole source is the block.
void RotateCrop(uint8_t* dst, const uint8_t* src, int n, int outWidth, int outHeight, float angle, int radial) {
    RotateCropBlock(dst, src, n, n, 0, n, outWidth, outHeight, angle, radial);
}

}  // namespace zub
