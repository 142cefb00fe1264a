#include <zubfisheye/engine.h>

#include <cstddef>
#include <cstring>

#include "parallel_rows.h"

namespace zub {

namespace {
constexpr int kHalfColumns = kPanoColumns / 2;
}  // namespace

// Half row k is panorama row radius - 1 - k (outermost ring first); the
// innerRings innermost rings are left out.
void SplitPanorama(const uint8_t* pano, uint8_t* left, uint8_t* right, int radius, int innerRings) {
    const std::size_t halfBytes = static_cast<std::size_t>(kHalfColumns) * 3;
    ParallelRows(radius - innerRings, kPanoColumns, [&](int first, int last) {
        for (int k = first; k < last; ++k) {
            const uint8_t* ring = pano + static_cast<std::size_t>(radius - 1 - k) * kPanoColumns * 3;
            std::memcpy(left + k * halfBytes, ring, halfBytes);
            std::memcpy(right + k * halfBytes, ring + halfBytes, halfBytes);
        }
    });
}

}  // namespace zub
