// A small uncompressed AVI file written by hand, as a camera recorder or a
// converter writes one: 24-bit rows padded to 4 bytes, stored top-down (a
// negative height in the stream format) or bottom-up.
#ifndef ZUB_TESTS_WIN32_HOST_AVI_FILE_H
#define ZUB_TESTS_WIN32_HOST_AVI_FILE_H

#include <cstdint>
#include <functional>
#include <string>

namespace zub::test {

// The colour of picture pixel (x, y), y counted from the top, in frame `n`:
// blue, green, red.
using PixelOf = std::function<void(int n, int x, int y, uint8_t bgr[3])>;

bool WriteAvi(const std::string& path, int width, int height, int frames, bool topDown, const PixelOf& pixel);

}  // namespace zub::test

#endif
