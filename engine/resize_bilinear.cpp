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
                  int dstHeight, ResizeOutput output) {
    const int32_t stepX = ResizeStep(srcWidth, dstWidth);
    const int32_t stepY = ResizeStep(srcHeight, dstHeight);
    const Kernels& kernels = ActiveKernels();
    const bool columnsExact = stepX == 1024 && dstWidth <= srcWidth;
    const std::size_t dstRow = static_cast<std::size_t>(dstWidth) * 3;
    const bool bitmap = output == ResizeOutput::kBitmap;
    const auto rowOut = [&](int y) { return dst + static_cast<std::size_t>(bitmap ? dstHeight - 1 - y : y) * dstRow; };
    // An image that gains rows reads most source rows twice or more: their
    // column blends are worked out once per band. A bitmap's rows are made in
    // the band's own buffer and turned into place.
    if (kernels.twoPassResize && dstHeight > srcHeight && !columnsExact) {
        ParallelRows(dstHeight, static_cast<std::size_t>(dstWidth), [&](int first, int last) {
            std::vector<uint8_t> rows(bitmap ? (last - first) * dstRow : 0);
            ResizeTwoPass(kernels, bitmap ? rows.data() : dst + first * dstRow, src, srcStride, srcWidth, srcHeight,
                          dstWidth, dstHeight, first, last);
            if (bitmap)
                for (int y = first; y < last; ++y) kernels.flipRow(&rows[(y - first) * dstRow], rowOut(y), dstRow);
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
    const auto sample = bitmap ? kernels.sampleSwapped : kernels.sample;
    ParallelRows(dstHeight, static_cast<std::size_t>(dstWidth), [&](int first, int last) {
        std::vector<MapEntry> entries = columns;
        std::vector<uint8_t> blended(columnsExact && bitmap ? dstRow : 0);
        for (int y = first; y < last; ++y) {
            const ResizeSample sy = ResizeSampleAt(y * stepY, srcHeight);
            if (columnsExact && sy.fraction <= kMaxRowBlendFraction) {
                const uint8_t* upper = src + sy.index * rowBytes;
                BlendRows(kernels, upper, upper + rowBytes, dstRow, sy.fraction, bitmap ? blended.data() : rowOut(y));
                if (bitmap) kernels.flipRow(blended.data(), rowOut(y), dstRow);
                continue;
            }
            for (MapEntry& e : entries) e.rowFraction = sy.fraction;
            // The blend treats the three bytes alike: exchanging them in the
            // sampler gives the bytes of exchanging after it.
            sample(src + sy.index * rowBytes, srcStride * 3, entries.data(), entries.size(), bounds, rowOut(y));
        }
    });
}

void ResizeBilinear(uint8_t* dst, const uint8_t* src, int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    ResizeWindow(dst, src, srcWidth, srcWidth, srcHeight, dstWidth, dstHeight);
}

void ResizeBilinearToBitmap(uint8_t* dst, const uint8_t* src, int srcWidth, int srcHeight, int dstWidth,
                            int dstHeight) {
    ResizeWindow(dst, src, srcWidth, srcWidth, srcHeight, dstWidth, dstHeight, ResizeOutput::kBitmap);
}

}  // namespace zub
