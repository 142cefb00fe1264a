#include <zubfisheye/engine.h>

#include <cstddef>
#include <limits>

#include "map_sampling.h"

namespace zub {

// The lens map's clamps keep every neighbourhood inside the frame.
void RemapFrame(const uint8_t* src, uint8_t* dst, const MapEntry* map, int width, int height) {
    const std::size_t count = static_cast<std::size_t>(width) * height;
    const SampleBounds bounds{WideEnd(count * 3, static_cast<std::size_t>(width) * 3),
                              std::numeric_limits<uint32_t>::max()};
    SampleEntries(BestSamplePath(), src, width * 3, map, count, bounds, dst);
}

}  // namespace zub
