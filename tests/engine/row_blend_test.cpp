/*
 * Checks BlendRows, which mixes two rows of bytes by a weight fy in 1/1024 for the lower row. The
 * first test compares the processor paths with the plain kernels on random rows and weights, the
 * second compares them with results worked out by hand. Weights above 1024 extrapolate past the
 * lower row, and the results are then held to 0..255.
 */
#include "row_blend.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine_test_util.h"

namespace zub {
namespace {

// Fractions inside a pixel, at its ends, and the extrapolating ones past the
// last row.
TEST(BlendRows, EveryPathMatchesThePlainLoop) {
    std::mt19937 rng(83);
    std::uniform_int_distribution<int> kind(0, 3);
    for (int trial = 0; trial < 400; ++trial) {
        const int count = std::uniform_int_distribution<int>(0, 200)(rng);
        const std::vector<uint8_t> rows = test::RandomImage(count, 2, rng);
        // Half of the trials keep this weight inside a pixel; the switch replaces it by an exact
        // end, 0 or 1024, or by an extrapolating one.
        int32_t fy = std::uniform_int_distribution<int32_t>(1, 1023)(rng);
        switch (kind(rng)) {
            case 0: fy = std::uniform_int_distribution<int32_t>(0, 1)(rng) * 1024; break;
            case 1: fy = std::uniform_int_distribution<int32_t>(1025, kMaxRowBlendFraction)(rng); break;
            default: break;
        }
        const uint8_t* upper = rows.data();
        const uint8_t* lower = upper + count * 3;
        // The four extra bytes are compared too, so a path that leaves something else behind the
        // end of the row fails.
        std::vector<uint8_t> plain(count * 3 + 4, 0);
        BlendRows(PlainKernels(), upper, lower, count * 3, fy, plain.data());
        for (const CpuLevel path : test::CpuLevelsFrom(CpuLevel::Sse41)) {
            std::vector<uint8_t> dst(plain.size(), 0);
            BlendRows(KernelsFor(path), upper, lower, count * 3, fy, dst.data());
            ASSERT_EQ(dst, plain) << "path " << static_cast<int>(path) << ", " << count << " pixels, fy " << fy;
        }
    }
}

// Forty copies of four bytes, so that the wide paths blend them too.
TEST(BlendRows, WeighsTheTwoRowsAndHoldsTheExtrapolation) {
    const auto repeat = [](std::vector<uint8_t> four) {
        std::vector<uint8_t> row;
        for (int k = 0; k < 40; ++k) row.insert(row.end(), four.begin(), four.end());
        return row;
    };
    const std::vector<uint8_t> upper = repeat({0, 100, 200, 255}), lower = repeat({255, 110, 0, 0});
    // At 256 the lower row weighs a quarter: 0 and 255 give 63.75, floored to 63. At 1920 the
    // result is upper + (lower - upper) * 1.875, so 100 and 110 give 118, while 200 and 0 give
    // -175, held to 0.
    const struct {
        int32_t fy;
        std::vector<uint8_t> expected;
    } cases[] = {{0, repeat({0, 100, 200, 255})},
                 {256, repeat({63, 102, 150, 191})},
                 {1024, repeat({255, 110, 0, 0})},
                 {1920, repeat({255, 118, 0, 0})}};
    for (const auto& c : cases) {
        for (const CpuLevel path : test::CpuLevelsFrom()) {
            // None of the expected bytes is 7, so a byte that a path leaves unwritten shows up.
            std::vector<uint8_t> dst(upper.size(), 7);
            BlendRows(KernelsFor(path), upper.data(), lower.data(), upper.size(), c.fy, dst.data());
            EXPECT_EQ(dst, c.expected) << "fy " << c.fy << ", path " << static_cast<int>(path);
        }
    }
}

}  // namespace
}  // namespace zub
