/*
 * Applies a ready map to a frame by giving bands of its rows to the active sampling kernel.
 */
#include <zubfisheye/engine.h>

#include <cstddef>
#include <limits>

#include "kernels.h"
#include "parallel_rows.h"

namespace zub {

// The lens map's clamps keep every neighbourhood inside the frame.
void RemapFrame(const uint8_t* src, uint8_t* dst, const MapEntry* map, int width, int height) {
    const Kernels& kernels = ActiveKernels();
    // Held as size_t so that the byte counts and offsets below are not computed in int.
    const std::size_t row = static_cast<std::size_t>(width);
    const SampleBounds bounds{WideEnd(row * height * 3, row * 3), std::numeric_limits<uint32_t>::max()};
    ParallelRows(height, row, [&](int first, int last) {
        kernels.sample(src, width * 3, map + first * row, (last - first) * row, bounds, dst + first * row * 3);
    });
}

}  // namespace zub
