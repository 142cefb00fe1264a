// A test picture in which every pixel tells where it came from.
#ifndef ZUB_TESTS_DDRAW_COORDINATE_IMAGE_H
#define ZUB_TESTS_DDRAW_COORDINATE_IMAGE_H

#include <cstddef>
#include <cstdint>
#include <vector>

// A packed RGB image whose pixel (x, y) is (x, y, x ^ y), every byte mod 256.
inline std::vector<uint8_t> CoordinateImage(int width, int height) {
    std::vector<uint8_t> image(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &image[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>(x ^ y);
        }
    }
    return image;
}

#endif
