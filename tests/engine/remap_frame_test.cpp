/*
 * Checks RemapFrame, which makes each output pixel by blending the 2 x 2 source neighbourhood
 * named by its map entry. The maps come from BuildLensMap through LensMap, are written by hand, or
 * are drawn at random within the clamps. Simple frames have results that can be worked out
 * directly, while random ones are compared byte for byte with the plain loop in reference.h. Every
 * test goes through the Remap helper, which returns a fresh frame of the source's size.
 */
#include <gtest/gtest.h>
#include <zubfisheye/engine.h>

#include <random>
#include <vector>

#include "engine_test_util.h"
#include "reference.h"

namespace zub {
namespace {

std::vector<uint8_t> Remap(const std::vector<uint8_t>& src, const std::vector<MapEntry>& map, int width, int height) {
    std::vector<uint8_t> dst(src.size(), 0);
    RemapFrame(src.data(), dst.data(), map.data(), width, height);
    return dst;
}

std::vector<MapEntry> LensMap(const Circle& c, int width, int height) {
    std::vector<MapEntry> map(static_cast<std::size_t>(width) * height);
    BuildLensMap(c.centreRow, c.centreCol, c.radius, c.radiusV, width, height, map.data());
    return map;
}

TEST(RemapFrame, KeepsAConstantFrameExactly) {
    const int width = 64, height = 48;
    // The three channels differ, so an exchange of channels would show as well as a rounding loss.
    // The four weights of a blend add up to 1024 * 1024, so equal neighbours give back their own
    // value exactly.
    std::vector<uint8_t> src(width * height * 3);
    for (std::size_t i = 0; i < src.size(); i += 3) {
        src[i] = 201;
        src[i + 1] = 0;
        src[i + 2] = 255;
    }
    EXPECT_EQ(Remap(src, LensMap({24, 32, 24, 24}, width, height), width, height), src);
}

// Without a radius the map is the identity and the frame is copied, except
// the last four rows and columns, which repeat row and column size - 5.
TEST(RemapFrame, CopiesTheFrameThroughTheIdentityMap) {
    std::mt19937 rng(3);
    const int width = 37, height = 29;
    const std::vector<uint8_t> src = test::RandomImage(width, height, rng);
    const std::vector<uint8_t> dst = Remap(src, LensMap({10, 10, 0, 0}, width, height), width, height);
    for (int a = 0; a < height; ++a) {
        for (int b = 0; b < width; ++b) {
            // In this frame of 37 x 29 the clamps are row 24 and column 32, so output pixel (28,
            // 36) repeats source pixel (24, 32).
            const int from = std::min(a, height - 5) * width + std::min(b, width - 5);
            for (int c = 0; c < 3; ++c) {
                ASSERT_EQ(dst[(a * width + b) * 3 + c], src[from * 3 + c]) << a << "," << b;
            }
        }
    }
}

// A hand-made map: each entry blends one 2 x 2 neighbourhood at given fractions.
TEST(RemapFrame, BlendsTheNeighbourhoodWithTenBitWeights) {
    const int width = 8, height = 8;
    std::vector<uint8_t> src(width * height * 3, 0);
    // Columns 1 and 2 of rows 0 and 1 are 255; everything else 0.
    for (int r = 0; r < 2; ++r) {
        for (int c = 1; c < 3; ++c) {
            for (int b = 0; b < 3; ++b) src[(r * width + c) * 3 + b] = 255;
        }
    }
    // An entry is row fraction, column fraction and index, and results are floored. The first case
    // gives 255 * 512 / 1024 = 127.5, so 127. The fourth has 255 only at its upper left pixel,
    // which weighs a quarter: 63.75, so 63. The last gives 255 * 1023 / 1024 = 254.75, so 254.
    const struct {
        MapEntry entry;
        uint8_t value;
    } cases[] = {
        {{0, 512, 0}, 127},             // half-way from 0 to 255 along a row
        {{0, 0, 1}, 255},               // zero fractions copy the pixel
        {{1023, 0, 1 * width + 1}, 0},  // 1/1024 of the weight on a 255 row floors to 0
        {{512, 512, 1 * width + 2}, 63},
        {{0, 1023, 0}, 254},
    };
    // The remaining entries point at a black neighbourhood inside the frame, because RemapFrame
    // reads an entry for every output pixel.
    std::vector<MapEntry> map(width * height, MapEntry{0, 0, 5 * width + 5});
    for (std::size_t i = 0; i < std::size(cases); ++i) map[i] = cases[i].entry;
    const std::vector<uint8_t> dst = Remap(src, map, width, height);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        for (int b = 0; b < 3; ++b) EXPECT_EQ(dst[i * 3 + b], cases[i].value) << "case " << i;
    }
}

void ExpectSameAsReference(const std::vector<uint8_t>& src, const std::vector<MapEntry>& map, int width, int height) {
    std::vector<uint8_t> plain(src.size(), 0);
    reference::RemapFrame(src.data(), plain.data(), map.data(), width, height);
    ASSERT_EQ(Remap(src, map, width, height), plain) << width << "x" << height;
}

TEST(RemapFrame, MatchesThePlainLoopOnLensMaps) {
    std::mt19937 rng(11);
    for (int trial = 0; trial < 60; ++trial) {
        const int width = std::uniform_int_distribution<int>(5, 100)(rng);
        const int height = std::uniform_int_distribution<int>(5, 80)(rng);
        const std::vector<uint8_t> src = test::RandomImage(width, height, rng);
        ExpectSameAsReference(src, LensMap(test::RandomCircle(width, height, rng), width, height), width, height);
    }
    // One frame far larger than the random ones, with a circle that nearly fills its height.
    const int width = 1280, height = 1024;
    ExpectSameAsReference(test::RandomImage(width, height, rng), LensMap({512, 640, 500, 500}, width, height), width,
                          height);
}

// Any entry inside the clamps, including those whose wide loads would run
// past the end of the frame.
TEST(RemapFrame, MatchesThePlainLoopOnRandomMaps) {
    std::mt19937 rng(12);
    for (int trial = 0; trial < 80; ++trial) {
        const int width = std::uniform_int_distribution<int>(5, 60)(rng);
        const int height = std::uniform_int_distribution<int>(5, 40)(rng);
        std::uniform_int_distribution<int> fraction(0, 1023);
        // The upper ends are why no side is drawn below 5: a side of 5 leaves only 0 to draw, and
        // a smaller one would make the range invalid.
        std::uniform_int_distribution<int> row(0, height - 5);
        std::uniform_int_distribution<int> col(0, width - 5);
        std::vector<MapEntry> map(width * height);
        for (MapEntry& e : map) {
            // About 300 in 1024 entries, or 29 percent, go to the last row and column the clamps
            // allow, where a load wider than the neighbourhood comes nearest to the end of the
            // frame.
            const bool last = fraction(rng) < 300;
            e = {fraction(rng), fraction(rng), (last ? height - 5 : row(rng)) * width + (last ? width - 5 : col(rng))};
        }
        ExpectSameAsReference(test::RandomImage(width, height, rng), map, width, height);
    }
}

}  // namespace
}  // namespace zub
