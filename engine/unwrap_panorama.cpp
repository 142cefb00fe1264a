#include <zubfisheye/engine.h>

#include <cstddef>

#include "map_sampling.h"
#include "pano_law.h"

namespace zub {

// Entries outside the frame, negative or past the last usable index, are
// mid-grey; the unwrap goes on with the next one.
void UnwrapPanorama(const uint8_t* src, uint8_t* dst, const MapEntry* map, int width, int height, int radius) {
    if (radius <= 0) return;
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    const int32_t lastInside = (height - 5) * width;
    const SampleBounds bounds{WideEnd(stride * height, stride),
                              lastInside < 0 ? 0 : static_cast<uint32_t>(lastInside) + 1};
    SampleEntries(BestSamplePath(), src, width * 3, map, static_cast<std::size_t>(kPanoColumns) * radius, bounds, dst);
}

}  // namespace zub
