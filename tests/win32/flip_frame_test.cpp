/*
 * Checks on a 2 x 2 image of three-byte pixels that zub::FlipFrame exchanges the rows and, inside
 * a pixel, the first and third bytes.
 */
#include <zubfisheye/engine.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

TEST(FlipFrameUnderWindows, ReversesRowsAndSwapsRedAndBlue) {
    // 2 x 2 pixels, rows bottom-up in the source.
    const std::array<uint8_t, 12> src = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::array<uint8_t, 12> dst{};
    zub::FlipFrame(src.data(), dst.data(), 2, 2, true);
    EXPECT_EQ(dst, (std::array<uint8_t, 12>{9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}));
}

}  // namespace
