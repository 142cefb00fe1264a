#include <zubfisheye/engine.h>

#include <cstddef>
#include <limits>
#include <vector>

#include "kernels.h"
#include "parallel_rows.h"
#include "resize.h"
#include "row_blend.h"
#include "two_pass_resize.h"

namespace zub {

// The column samples are the same for every output row: they are worked out
// once as entries relative to the row, and each row only sets its fraction
// (on its band's own copy). With a column step of exactly one pixel and no
// more output than source columns, output column x is source column x (the
// last one reached at fraction 1024 from its left neighbour), so a row is a
// blend of two source rows.
void ResizeWindow(uint8_t* dst, const uint8_t* src, int srcStride, int srcWidth, int srcHeight, int dstWidth,
                  int dstHeight) {
    const int32_t stepX = ResizeStep(srcWidth, dstWidth);
    const int32_t stepY = ResizeStep(srcHeight, dstHeight);
    const Kernels& kernels = ActiveKernels();
    const bool columnsExact = stepX == 1024 && dstWidth <= srcWidth;
    const std::size_t dstRow = static_cast<std::size_t>(dstWidth) * 3;
    // An image that gains rows reads most source rows twice or more: their
    // column blends are worked out once per band.
    if (kernels.twoPassResize && dstHeight > srcHeight && !columnsExact) {
        ParallelRows(dstHeight, static_cast<std::size_t>(dstWidth), [&](int first, int last) {
            ResizeTwoPass(kernels, dst + first * dstRow, src, srcStride, srcWidth, srcHeight, dstWidth, dstHeight,
                          first, last);
        });
        return;
    }
    std::vector<MapEntry> columns(static_cast<std::size_t>(dstWidth));
    for (int x = 0; x < dstWidth; ++x) {
        const ResizeSample sx = ResizeSampleAt(x * stepX, srcWidth);
        columns[x] = {0, sx.fraction, sx.index};
    }
    const std::size_t rowBytes = static_cast<std::size_t>(srcStride) * 3;
    // Only the window's own columns of the lower row are sure to be readable.
    const SampleBounds bounds{WideEnd(rowBytes + static_cast<std::size_t>(srcWidth) * 3, rowBytes),
                              std::numeric_limits<uint32_t>::max()};
    ParallelRows(dstHeight, static_cast<std::size_t>(dstWidth), [&](int first, int last) {
        std::vector<MapEntry> entries = columns;
        for (int y = first; y < last; ++y) {
            const ResizeSample sy = ResizeSampleAt(y * stepY, srcHeight);
            if (columnsExact && sy.fraction <= kMaxRowBlendFraction) {
                const uint8_t* upper = src + sy.index * rowBytes;
                BlendRows(kernels, upper, upper + rowBytes, dstRow, sy.fraction, dst + y * dstRow);
                continue;
            }
            for (MapEntry& e : entries) e.rowFraction = sy.fraction;
            kernels.sample(src + sy.index * rowBytes, srcStride * 3, entries.data(), entries.size(), bounds,
                           dst + y * dstRow);
        }
    });
}

void ResizeBilinear(uint8_t* dst, const uint8_t* src, int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    ResizeWindow(dst, src, srcWidth, srcWidth, srcHeight, dstWidth, dstHeight);
}

}  // namespace zub
