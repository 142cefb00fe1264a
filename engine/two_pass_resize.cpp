/*
 * Enlarges a band of rows by keeping the column blends of two neighbouring source rows and mixing
 * them for each output row. As y rises, the source row stays or moves down, so blends already made
 * can be reused; the buffers belong to the call, and bands share nothing they write.
 */
#include "two_pass_resize.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "bilinear.h"
#include "resize.h"

namespace zub {

void ResizeTwoPass(const Kernels& kernels, uint8_t* dst, const uint8_t* src, int srcStride, int srcWidth,
                   int srcHeight, int dstWidth, int dstHeight, int first, int last) {
    const int32_t stepX = ResizeStep(srcWidth, dstWidth);
    const int32_t stepY = ResizeStep(srcHeight, dstHeight);
    const std::size_t count = static_cast<std::size_t>(dstWidth);
    std::vector<ColumnSample> columns(count);
    std::vector<int32_t> weights(count);
    std::size_t wide = 0;  // the 16-byte loads stay inside the window's row
    for (std::size_t x = 0; x < count; ++x) {
        const ResizeSample sx = ResizeSampleAt(static_cast<int32_t>(x) * stepX, srcWidth);
        columns[x] = {sx.index * 3, sx.fraction};
        weights[x] = WeightPair(sx.fraction);
        // Indices do not fall as x grows, so the columns that pass form a prefix. With srcWidth
        // 10, index 4 passes (28 <= 30) and index 5 does not (31).
        if (sx.index * 3 + 16 <= srcWidth * 3) wide = x + 1;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(srcStride) * 3;
    std::vector<int32_t> upper(count * 4), lower(count * 4);
    int upperRow = -1, lowerRow = -1;
    for (int y = first; y < last; ++y) {
        const ResizeSample sy = ResizeSampleAt(y * stepY, srcHeight);
        if (upperRow != sy.index) {
            // Moving down one row makes the old lower row the new upper one, so only one new blend
            // is needed.
            if (lowerRow == sy.index) {
                std::swap(upper, lower);
                std::swap(upperRow, lowerRow);
            } else {
                kernels.columnSums(src + sy.index * rowBytes, columns.data(), weights.data(), wide, count,
                                   upper.data());
                upperRow = sy.index;
            }
        }
        if (lowerRow != sy.index + 1) {
            kernels.columnSums(src + (sy.index + 1) * rowBytes, columns.data(), weights.data(), wide, count,
                               lower.data());
            lowerRow = sy.index + 1;
        }
        kernels.sumsBlend(upper.data(), lower.data(), count, sy.fraction, dst + (y - first) * count * 3);
    }
}

}  // namespace zub
