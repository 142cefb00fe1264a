#include <zubfisheye/engine.h>

#include <cstddef>
#include <cstring>

#include "bilinear.h"
#include "pano_law.h"

namespace zub {

void UnwrapPanorama(const uint8_t* src, uint8_t* dst, const MapEntry* map, int width, int height, int radius) {
    const int count = kPanoColumns * radius;
    for (int i = 0; i < count; ++i) {
        const MapEntry& e = map[i];
        uint8_t* out = dst + static_cast<std::size_t>(i) * 3;
        if (!PanoIndexInside(e.index, width, height)) {
            std::memset(out, 128, 3);
            continue;
        }
        BlendPixel(src + static_cast<std::size_t>(e.index) * 3, width * 3, e.rowFraction, e.colFraction, out);
    }
}

}  // namespace zub
