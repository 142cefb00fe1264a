#include <zubfisheye/engine.h>

#include <cstddef>
#include <vector>

#include "map_sampling.h"
#include "rotate.h"

namespace zub {

// Output pixel (i, k) samples the source at row i cos + k sin, column
// k cos - i sin; samples in or past the last row or column are mid-grey.
// Each output row is worked out as entries first and then sampled.
void RotateCrop(uint8_t* dst, const uint8_t* src, int n, int outWidth, int outHeight, float angle, int radial) {
    const RotateSetup turn = RotateSetupFor(n, angle, radial);
    const std::size_t stride = static_cast<std::size_t>(n) * 3;
    const SampleBounds bounds{WideEnd(stride * n, stride), static_cast<uint32_t>(n) * static_cast<uint32_t>(n)};
    const SamplePath path = BestSamplePath();
    std::vector<MapEntry> row(static_cast<std::size_t>(outWidth));
    for (int32_t i = turn.rowStart; i < turn.rowStart + outHeight; ++i) {
        for (int32_t k = turn.colStart; k < turn.colStart + outWidth; ++k) {
            const int32_t t = i * turn.cs + k * turn.sn;
            const int32_t u = k * turn.cs - i * turn.sn;
            const int32_t sy = t >> 10;
            const int32_t sx = u >> 10;
            const bool inside = sy >= 0 && sy <= n - 2 && sx >= 0 && sx <= n - 2;
            row[k - turn.colStart] = {t - sy * 1024, u - sx * 1024, inside ? sy * n + sx : -1};
        }
        SampleEntries(path, src, n * 3, row.data(), row.size(), bounds, dst);
        dst += row.size() * 3;
    }
}

}  // namespace zub
