#include <zubfisheye/engine.h>

#include <cstddef>

namespace zub {

void FlipFrame(const uint8_t* src, uint8_t* dst, int width, int height, bool reverseRows) {
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    for (int k = 0; k < height; ++k) {
        const uint8_t* s = src + static_cast<std::size_t>(reverseRows ? height - 1 - k : k) * row;
        uint8_t* d = dst + static_cast<std::size_t>(k) * row;
        for (std::size_t i = 0; i < row; i += 3) {
            d[i] = s[i + 2];
            d[i + 1] = s[i + 1];
            d[i + 2] = s[i];
        }
    }
}

}  // namespace zub
