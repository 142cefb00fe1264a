/*
 * Shrinks a frame by plain sampling: a level code gives the block size, and one pixel is copied
 * per block without averaging.
 */
#include "frame_reduction.h"

#include <cstring>

namespace zub::ddraw {

std::optional<Reduction> ReductionOfLevel(int32_t level) {
    switch (level) {
        case 0: return Reduction{1, 1};
        case 1: return Reduction{2, 2};
        case 2: return Reduction{4, 4};
        case 3: return Reduction{2, 1};
        case 4: return Reduction{4, 2};
        case 5: return Reduction{1, 2};
        case 6: return Reduction{8, 8};
        case 7: return Reduction{8, 4};
        default: return std::nullopt;
    }
}

void ReduceFrame(const uint8_t* src, int64_t srcStride, int32_t width, int32_t height, Reduction reduction,
                 uint8_t* dst) {
    // Incomplete blocks at the right and bottom are dropped: width 641 with 2 columns gives 320.
    const int32_t outWidth = width / reduction.columns;
    const int32_t outHeight = height / reduction.rows;
    for (int32_t y = 0; y < outHeight; ++y) {
        const uint8_t* s = src + static_cast<int64_t>(y) * reduction.rows * srcStride;
        for (int32_t x = 0; x < outWidth; ++x, dst += 3) {
            // With 4 columns per block, output pixel 3 comes from source column 12, byte 36 of the
            // row.
            std::memcpy(dst, s + static_cast<int64_t>(x) * reduction.columns * 3, 3);
        }
    }
}

}  // namespace zub::ddraw
