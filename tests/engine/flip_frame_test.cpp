/*
 * Checks FlipFrame, which exchanges the first and third byte of each pixel and, when asked,
 * reverses the order of the rows. Small images worked by hand fix the expected bytes, and then
 * FlipFrameOn runs each path this processor has against the plain reference loop.
 */
#include <gtest/gtest.h>
#include <zubfisheye/engine.h>

#include <random>
#include <vector>

#include "engine_test_util.h"
#include "flip.h"
#include "reference.h"

namespace zub {
namespace {

std::vector<uint8_t> Flip(const std::vector<uint8_t>& src, int width, int height, bool reverseRows) {
    std::vector<uint8_t> dst(src.size(), 0);
    FlipFrame(src.data(), dst.data(), width, height, reverseRows);
    return dst;
}

TEST(FlipFrame, ReversesRowsAndExchangesTheOuterBytes) {
    // Rows (p00, p01) and (p10, p11).
    const std::vector<uint8_t> src = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // The second row, 7 to 12, comes first, but its left pixel stays on the left: rows are
    // reversed, columns are not.
    EXPECT_EQ(Flip(src, 2, 2, true), (std::vector<uint8_t>{9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}));
    EXPECT_EQ(Flip(src, 2, 2, false), (std::vector<uint8_t>{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));
}

TEST(FlipFrame, OnOneRowOnlyExchangesTheOuterBytes) {
    const std::vector<uint8_t> src = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    EXPECT_EQ(Flip(src, 3, 1, true), (std::vector<uint8_t>{30, 20, 10, 60, 50, 40, 90, 80, 70}));
}

// Both the byte exchange and the row reversal undo themselves.
TEST(FlipFrame, TwiceGivesBackTheInput) {
    std::mt19937 rng(5);
    const std::vector<uint8_t> src = test::RandomImage(13, 7, rng);
    for (const bool reverse : {true, false}) {
        EXPECT_EQ(Flip(Flip(src, 13, 7, reverse), 13, 7, reverse), src) << reverse;
    }
}

// Widths around the wide paths' steps of five and ten pixels, one-pixel
// images and whole frame rows.
TEST(FlipFrame, EveryPathMatchesThePlainLoop) {
    std::mt19937 rng(89);
    for (int trial = 0; trial < 300; ++trial) {
        // The first two trials take the whole frame width, one with rows reversed and one without.
        const int width = trial < 2 ? 1280 : std::uniform_int_distribution<int>(1, 60)(rng);
        const int height = std::uniform_int_distribution<int>(1, 6)(rng);
        const bool reverse = trial % 2 == 0;
        const std::vector<uint8_t> src = test::RandomImage(width, height, rng);
        // The 4 extra zero bytes lie past the image and are compared too, so a wide store that
        // spills a nonzero byte there fails the test.
        std::vector<uint8_t> plain(src.size() + 4, 0);
        reference::FlipFrame(src.data(), plain.data(), width, height, reverse);
        for (const CpuLevel path : test::CpuLevelsFrom()) {
            std::vector<uint8_t> dst(plain.size(), 0);
            FlipFrameOn(path, src.data(), dst.data(), width, height, reverse);
            ASSERT_EQ(dst, plain) << "path " << static_cast<int>(path) << ", " << width << "x" << height;
        }
    }
}

}  // namespace
}  // namespace zub
