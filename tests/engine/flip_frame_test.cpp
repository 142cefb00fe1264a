#include <gtest/gtest.h>
#include <zubfisheye/engine.h>

#include <random>
#include <vector>

#include "engine_test_util.h"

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
    EXPECT_EQ(Flip(src, 2, 2, true), (std::vector<uint8_t>{9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}));
    EXPECT_EQ(Flip(src, 2, 2, false), (std::vector<uint8_t>{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));
}

TEST(FlipFrame, OnOneRowOnlyExchangesTheOuterBytes) {
    const std::vector<uint8_t> src = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    EXPECT_EQ(Flip(src, 3, 1, true), (std::vector<uint8_t>{30, 20, 10, 60, 50, 40, 90, 80, 70}));
}

TEST(FlipFrame, TwiceGivesBackTheInput) {
    std::mt19937 rng(5);
    const std::vector<uint8_t> src = test::RandomImage(13, 7, rng);
    for (const bool reverse : {true, false}) {
        EXPECT_EQ(Flip(Flip(src, 13, 7, reverse), 13, 7, reverse), src) << reverse;
    }
}

}  // namespace
}  // namespace zub
