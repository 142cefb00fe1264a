/*
 * Turns blue-green-red pixels into red-green-blue by swapping the outer bytes of each.
 */
#include "color_converter.h"

#include <cstddef>

namespace zub::ddraw {

int32_t ZUBDDRAW_API ZubColorConverter::Convert(const uint8_t* source, uint8_t* destination, int32_t width,
                                                int32_t height) {
    if (!source || !destination || width <= 0 || height <= 0) return -1;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    for (std::size_t i = 0; i < bytes; i += 3) {
        // Saved before the writes, so source and destination may be the same buffer: 10, 20, 30
        // becomes 30, 20, 10.
        const uint8_t blue = source[i];
        destination[i] = source[i + 2];
        destination[i + 1] = source[i + 1];
        destination[i + 2] = blue;
    }
    return 0;
}

}  // namespace zub::ddraw
