/*
 * Checks how UnwrapPanorama turns a map of source positions into panorama pixels. Every test calls
 * it through Unwrap, which adds guard bytes behind the output. Small hand-written maps pin down
 * the blend, the index bound and the empty case; the other two tests let BuildPanoMap fill the map
 * first, then compare the result with BlendPixel per sample or with the reference loop as a whole.
 */
#include <gtest/gtest.h>
#include <zubfisheye/engine.h>

#include <random>
#include <vector>

#include "bilinear.h"
#include "engine_test_util.h"
#include "reference.h"

namespace zub {
namespace {

constexpr uint8_t kUnwritten = 77;

// The three bytes past the last ring keep kUnwritten unless the kernel writes too far; with radius
// 0 they are the whole buffer.
std::vector<uint8_t> Unwrap(const std::vector<uint8_t>& src, const std::vector<MapEntry>& map, int width, int height,
                            int radius) {
    std::vector<uint8_t> pano(static_cast<std::size_t>(kPanoColumns) * radius * 3 + 3, kUnwritten);
    UnwrapPanorama(src.data(), pano.data(), map.data(), width, height, radius);
    return pano;
}

TEST(UnwrapPanorama, BlendsWithTenBitWeights) {
    const int width = 8, height = 8;
    std::vector<uint8_t> src(width * height * 3, 0);
    for (int r = 0; r < 2; ++r) {
        for (int b = 0; b < 3; ++b) src[(r * width + 1) * 3 + b] = 255;
    }
    // p00 = p10 = 0, p01 = p11 = 255 at column fraction 512; then a plain copy.
    std::vector<MapEntry> map(kPanoColumns, MapEntry{0, 0, 1});
    // Entry 0 blends pixels 0 and 1 half and half: 255 * 512 / 1024 = 127.5, which must be cut to
    // 127, not rounded to 128. The rows above and below are equal, so only the column fraction
    // counts.
    map[0] = {0, 512, 0};
    const std::vector<uint8_t> pano = Unwrap(src, map, width, height, 1);
    for (int b = 0; b < 3; ++b) {
        EXPECT_EQ(pano[b], 127);
        EXPECT_EQ(pano[3 + b], 255);
    }
}

// Circle at (400, 320), radius 100, on 640 x 480: ring 75 leaves the frame at
// the bottom from column 180 on; those samples are grey and the unwrap goes on
// with the samples that come back inside.
TEST(UnwrapPanorama, PaintsSamplesOutsideTheFrameGreyAndGoesOn) {
    const int width = 640, height = 480, radius = 100;
    std::mt19937 rng(23);
    std::vector<uint8_t> src = test::RandomImage(width, height, rng);
    for (uint8_t& b : src) b = static_cast<uint8_t>(b == 128 ? 129 : b);  // grey can only come from the mark
    std::vector<MapEntry> map(kPanoColumns * radius);
    BuildPanoMap(400, 320, radius, width, height, map.data());
    const std::vector<uint8_t> pano = Unwrap(src, map, width, height, radius);
    const auto isGrey = [&](int ring, int a) {
        const uint8_t* p = &pano[(ring * kPanoColumns + a) * 3];
        return p[0] == 128 && p[1] == 128 && p[2] == 128;
    };
    int greyCount = 0;
    for (int ring = 0; ring < radius; ++ring) {
        for (int a = 0; a < kPanoColumns; ++a) {
            const MapEntry& e = map[ring * kPanoColumns + a];
            if (e.index < 0) {
                ASSERT_TRUE(isGrey(ring, a)) << ring << "," << a;
                ++greyCount;
                continue;
            }
            uint8_t expected[3];
            // The expected value uses the library's own BlendPixel, so this loop checks which
            // pixel and fractions each sample takes; the weights themselves are checked by the
            // hand-worked blend above.
            BlendPixel(&src[e.index * 3], width * 3, e.rowFraction, e.colFraction, expected);
            for (int b = 0; b < 3; ++b) ASSERT_EQ(pano[(ring * kPanoColumns + a) * 3 + b], expected[b]);
        }
    }
    // Ring 74 reaches down to row 400 + 74 = 474 at most, and ring 75 touches row 475 = height - 5
    // at column 180, where the grey begins.
    for (int a = 0; a < kPanoColumns; ++a) EXPECT_FALSE(isGrey(74, a)) << a;
    for (int a = 0; a < 180; ++a) EXPECT_FALSE(isGrey(75, a)) << a;
    EXPECT_TRUE(isGrey(75, 180));
    EXPECT_FALSE(isGrey(75, 360));  // straight left of the centre, back inside
    EXPECT_FALSE(isGrey(99, 540));  // straight up
    EXPECT_TRUE(isGrey(99, 180));
    EXPECT_GT(greyCount, 0);
    EXPECT_EQ(pano[kPanoColumns * radius * 3], kUnwritten);
}

TEST(UnwrapPanorama, TreatsIndexesPastTheBoundAsOutside) {
    const int width = 10, height = 10;
    std::vector<uint8_t> src(width * height * 3, 9);
    // The bound itself, 5 * 10 = 50, still counts as inside, while 51 is grey. Entry 3 shows that
    // copying resumes after the two grey samples.
    std::vector<MapEntry> map(kPanoColumns, MapEntry{0, 0, (height - 5) * width});
    map[1].index = (height - 5) * width + 1;
    map[2].index = -3;
    const std::vector<uint8_t> pano = Unwrap(src, map, width, height, 1);
    EXPECT_EQ(pano[0], 9);
    EXPECT_EQ(pano[3], 128);
    EXPECT_EQ(pano[6], 128);
    EXPECT_EQ(pano[9], 9);
}

TEST(UnwrapPanorama, WithoutARadiusWritesNothing) {
    const std::vector<uint8_t> src(10 * 10 * 3, 9);
    // The one entry is a valid position, so a loop that ran even once would replace the guard
    // bytes with 9.
    const std::vector<MapEntry> map(1, MapEntry{0, 0, 0});
    EXPECT_EQ(Unwrap(src, map, 10, 10, 0), std::vector<uint8_t>(3, kUnwritten));
}

TEST(UnwrapPanorama, MatchesThePlainLoop) {
    std::mt19937 rng(29);
    for (int trial = 0; trial < 40; ++trial) {
        // The first three trials may reach full camera size; the rest stay small to keep the test
        // quick.
        const int width = std::uniform_int_distribution<int>(6, trial < 3 ? 1280 : 120)(rng);
        const int height = std::uniform_int_distribution<int>(6, trial < 3 ? 1024 : 90)(rng);
        const Circle c = test::RandomCircle(width, height, rng);
        const int radius = std::uniform_int_distribution<int>(0, trial < 3 ? 500 : 70)(rng);
        const std::vector<uint8_t> src = test::RandomImage(width, height, rng);
        std::vector<MapEntry> map(kPanoColumns * radius);
        BuildPanoMap(c.centreRow, c.centreCol, radius, width, height, map.data());
        // Same size and fill as in Unwrap, so comparing whole vectors covers the guard bytes too,
        // also when the radius drawn is 0.
        std::vector<uint8_t> plain(map.size() * 3 + 3, kUnwritten);
        reference::UnwrapPanorama(src.data(), plain.data(), map.data(), width, height, radius);
        ASSERT_EQ(Unwrap(src, map, width, height, radius), plain)
            << width << "x" << height << " centre (" << c.centreRow << ", " << c.centreCol << ") radius " << radius;
    }
}

}  // namespace
}  // namespace zub
