/*
 * Copies a frame with bytes 0 and 2 of each pixel exchanged, optionally upside down, sharing the
 * rows out through ParallelRows.
 */
#include <zubfisheye/engine.h>

#include <cstddef>

#include "flip.h"
#include "kernels.h"
#include "parallel_rows.h"

namespace zub {

void FlipFrameOn(CpuLevel level, const uint8_t* src, uint8_t* dst, int width, int height, bool reverseRows) {
    const Kernels& kernels = KernelsFor(level);
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    ParallelRows(height, static_cast<std::size_t>(width), [&](int first, int last) {
        for (int k = first; k < last; ++k) {
            // With height 4 and reverseRows set, output row 0 reads source row 3; src and dst must
            // not overlap then, or rows would be overwritten before they are read.
            const uint8_t* s = src + static_cast<std::size_t>(reverseRows ? height - 1 - k : k) * row;
            kernels.flipRow(s, dst + static_cast<std::size_t>(k) * row, row);
        }
    });
}

void FlipFrame(const uint8_t* src, uint8_t* dst, int width, int height, bool reverseRows) {
    FlipFrameOn(ActiveCpuLevel(), src, dst, width, height, reverseRows);
}

}  // namespace zub
