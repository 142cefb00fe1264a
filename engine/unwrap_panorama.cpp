#include <zubfisheye/engine.h>

#include <cstddef>

#include "kernels.h"
#include "parallel_rows.h"

namespace zub {

// Entries outside the frame, negative or past the last usable index, are
// mid-grey; the unwrap goes on with the next one.
void UnwrapPanorama(const uint8_t* src, uint8_t* dst, const MapEntry* map, int width, int height, int radius) {
    if (radius <= 0) return;
    const Kernels& kernels = ActiveKernels();
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    const int32_t lastInside = (height - 5) * width;
    const SampleBounds bounds{WideEnd(stride * height, stride),
                              lastInside < 0 ? 0 : static_cast<uint32_t>(lastInside) + 1};
    constexpr std::size_t ring = kPanoColumns;
    ParallelRows(radius, ring, [&](int first, int last) {
        kernels.sample(src, width * 3, map + first * ring, (last - first) * ring, bounds, dst + first * ring * 3);
    });
}

}  // namespace zub
