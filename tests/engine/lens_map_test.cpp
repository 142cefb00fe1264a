/*
 * Checks the lens map, which gives each pixel of the corrected image the source position to read:
 * the index of a source pixel and a row and a column fraction. Known vectors, the clamps at the
 * frame's edges, the point where the law has no value and circles without a radius are checked on
 * their own. After that BuildLensMap is compared entry by entry with the plain reference on random
 * and large frames. The last test goes one level down and holds each kernel's axis positions
 * against LensAxisOf.
 */
#include <gtest/gtest.h>
#include <zubfisheye/engine.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine_test_util.h"
#include "kernels.h"
#include "reference.h"

namespace zub {
namespace {

std::vector<MapEntry> LensMap(const Circle& c, int width, int height) {
    std::vector<MapEntry> map(static_cast<std::size_t>(width) * height);
    BuildLensMap(c.centreRow, c.centreCol, c.radius, c.radiusV, width, height, map.data());
    return map;
}

// A pixel of the corrected image and the entry expected for it.
struct LensVector {
    int row;
    int col;
    MapEntry entry;
};

TEST(BuildLensMap, ReproducesTheCentredVectors) {
    // An entry reads as row fraction, column fraction, index. Pixel (240, 321) has index 153922 =
    // 240 * 640 + 322 and column fraction 388, so its source lies between columns 322 and 323.
    // Pixel (240, 560) is exactly one radius from the centre and maps onto itself, as 154160 = 240
    // * 640 + 560.
    const LensVector cases[] = {
        {240, 320, {0, 0, 153920}},     {240, 321, {0, 388, 153922}}, {240, 330, {0, 438, 153942}},
        {240, 400, {0, 684, 154039}},   {240, 560, {0, 0, 154160}},   {240, 639, {0, 215, 154225}},
        {100, 320, {591, 0, 45760}},    {0, 0, {45, 402, 4489}},      {300, 400, {494, 1001, 206509}},
        {479, 639, {874, 473, 302069}},
    };
    const std::vector<MapEntry> map = LensMap({240, 320, 240, 240}, 640, 480);
    for (const LensVector& c : cases) {
        const MapEntry& e = map[c.row * 640 + c.col];
        EXPECT_EQ(e.rowFraction, c.entry.rowFraction) << c.row << "," << c.col;
        EXPECT_EQ(e.colFraction, c.entry.colFraction) << c.row << "," << c.col;
        EXPECT_EQ(e.index, c.entry.index) << c.row << "," << c.col;
    }
}

// Every entry keeps its 2 x 2 neighbourhood inside the frame, with the source
// rows and columns beyond the usable area pinned to height - 5 and width - 5.
TEST(BuildLensMap, KeepsEveryEntryInsideTheClamps) {
    std::mt19937 rng(7);
    for (int trial = 0; trial < 40; ++trial) {
        // On the smallest frame, 5 x 5, both limits are 0, so every entry must be index 0 with
        // zero fractions.
        const int width = std::uniform_int_distribution<int>(5, 90)(rng);
        const int height = std::uniform_int_distribution<int>(5, 70)(rng);
        const std::vector<MapEntry> map = LensMap(test::RandomCircle(width, height, rng), width, height);
        for (const MapEntry& e : map) {
            ASSERT_GE(e.rowFraction, 0);
            ASSERT_LE(e.rowFraction, 1023);
            ASSERT_GE(e.colFraction, 0);
            ASSERT_LE(e.colFraction, 1023);
            ASSERT_GE(e.index, 0);
            // The index counts pixels row by row, so dividing by the width gives the source row
            // and the remainder gives the column.
            ASSERT_LE(e.index / width, height - 5);
            ASSERT_LE(e.index % width, width - 5);
            // On the last allowed row any fraction would place the source beyond the limit, so it
            // has to be 0; the same holds for the last column below.
            if (e.index / width == height - 5) {
                ASSERT_EQ(e.rowFraction, 0);
            }
            if (e.index % width == width - 5) {
                ASSERT_EQ(e.colFraction, 0);
            }
        }
    }
}

struct ClampCase {
    const char* name;
    Circle circle;
    int row;
    int col;
    MapEntry entry;
};

// Off-centre circles throw the source of a pixel near the frame edge beyond
// the usable area; it is pinned to row 0, row height - 5 or column width - 5.
TEST(BuildLensMap, PinsSourcesBeyondTheUsableArea) {
    // Each pixel lies on its circle's centre row or centre column, so one axis keeps its own
    // position while the other is pinned. In the first case row 240 stays and the column becomes
    // 640 - 5 = 635; in the second the row becomes 480 - 5 = 475 and column 320 stays.
    const ClampCase cases[] = {
        {"past the last usable column", {240, 600, 240, 240}, 240, 639, {0, 0, 240 * 640 + 635}},
        {"past the last usable row", {460, 320, 240, 240}, 479, 320, {0, 0, 475 * 640 + 320}},
        {"above the first row", {10, 320, 240, 240}, 0, 320, {0, 0, 320}},
        {"left of the first column", {240, 10, 240, 240}, 240, 0, {0, 0, 240 * 640}},
    };
    for (const ClampCase& c : cases) {
        const std::vector<MapEntry> map = LensMap(c.circle, 640, 480);
        EXPECT_TRUE(test::SameEntry(map[c.row * 640 + c.col], c.entry)) << c.name;
    }
}

// At distance 143 * R / 70 the field of view is exactly 0 and the law is
// 0 / 0; the pixel shows itself, like the limit of its neighbours.
TEST(BuildLensMap, MapsThePointOfZeroFieldOfViewOntoItself) {
    const int width = 200, height = 10;
    // With the centre at (0, 0) and R 70 the distance is 143 * 70 / 70 = 143, which falls exactly
    // on column 143 of row 0. The last usable column is 195, so the clamp plays no part in the
    // result.
    const std::vector<MapEntry> map = LensMap({0, 0, 70, 70}, width, height);
    EXPECT_TRUE(test::SameEntry(map[143], MapEntry{0, 0, 143}));
    // The neighbours on both sides may be off by one column but must not jump, which shows that
    // the special point fits into the map around it.
    EXPECT_NEAR(map[142].index, 142, 1);
    EXPECT_NEAR(map[144].index, 144, 1);
}

// The two values become the circle's radius and radiusV, in that order.
struct NonPositiveRadius {
    int Rh;
    int Rv;
};

class BuildLensMapWithoutRadius : public testing::TestWithParam<NonPositiveRadius> {};

// Without a radius every pixel shows itself, under the clamps.
TEST_P(BuildLensMapWithoutRadius, WritesTheIdentityMap) {
    const int width = 23, height = 17;
    const std::vector<MapEntry> map = LensMap({8, 11, GetParam().Rh, GetParam().Rv}, width, height);
    for (int a = 0; a < height; ++a) {
        for (int b = 0; b < width; ++b) {
            // Pixel (16, 22) of this 23 x 17 frame gives row min(16, 12) and column min(22, 18),
            // so index 12 * 23 + 18 = 294.
            const MapEntry expected{0, 0, std::min(a, height - 5) * width + std::min(b, width - 5)};
            ASSERT_TRUE(test::SameEntry(map[a * width + b], expected)) << a << "," << b;
        }
    }
}

// One zero or negative radius is enough for the identity map, even when the other is 100.
INSTANTIATE_TEST_SUITE_P(ZeroOrNegative, BuildLensMapWithoutRadius,
                         testing::Values(NonPositiveRadius{0, 0}, NonPositiveRadius{0, 100}, NonPositiveRadius{100, 0},
                                         NonPositiveRadius{-5, 100}, NonPositiveRadius{100, -1},
                                         NonPositiveRadius{-3, -3}));

// The fatal assertion leaves only this helper, so the loops that call it go on to their next
// circle after a failure.
void ExpectSameAsReference(const Circle& c, int width, int height) {
    const std::vector<MapEntry> fast = LensMap(c, width, height);
    // FirstDifference walks the length of its first map and indexes the second with it, so both
    // must have the same size.
    std::vector<MapEntry> plain(fast.size());
    reference::BuildLensMap(c.centreRow, c.centreCol, c.radius, c.radiusV, width, height, plain.data());
    const long at = test::FirstDifference(fast, plain);
    ASSERT_EQ(at, -1) << "frame " << width << "x" << height << " circle (" << c.centreRow << ", " << c.centreCol
                      << ") radius " << c.radius << " radiusV " << c.radiusV << " pixel " << at;
}

TEST(BuildLensMap, MatchesThePlainLoopOnRandomCircles) {
    std::mt19937 rng(2024);
    for (int trial = 0; trial < 300; ++trial) {
        const int width = std::uniform_int_distribution<int>(5, 120)(rng);
        const int height = std::uniform_int_distribution<int>(5, 100)(rng);
        ExpectSameAsReference(test::RandomCircle(width, height, rng), width, height);
    }
}

TEST(BuildLensMap, MatchesThePlainLoopOnLargeFrames) {
    // The centres include two frame corners and points outside the frame, such as row -40 with
    // column 700 on a 641 x 481 frame, and some widths are odd.
    const struct {
        int width, height;
        Circle circle;
    } cases[] = {
        {1280, 1024, {512, 640, 500, 500}},
        {1280, 1024, {500, 655, 480, 470}},
        {1279, 1023, {1000, 30, 700, 700}},
        {641, 481, {-40, 700, 300, 250}},
        {1280, 1024, {0, 0, 700, 690}},
        {1280, 1024, {1023, 1279, 500, 500}},
        {1001, 999, {499, -1, 400, 410}},
    };
    for (const auto& c : cases) ExpectSameAsReference(c.circle, c.width, c.height);
}

// The axis positions of every path are the plain law's, for ratios of any
// size and sign, on both axes, runs of every length, and sources in, before
// and past the usable area.
TEST(LensAxes, EveryPathMatchesThePlainLaw) {
    std::mt19937 rng(211);
    std::uniform_real_distribution<float> ratio(-3, 3);
    for (int trial = 0; trial < 500; ++trial) {
        // A run may be empty, and the kernel must then report that it made nothing.
        const std::size_t count = std::uniform_int_distribution<std::size_t>(0, 37)(rng);
        std::vector<LensRatios> ratios(count);
        for (LensRatios& r : ratios) {
            r = {ratio(rng), ratio(rng)};
            // About one pair in eight gets a row ratio of exactly 1, and about one in eight a
            // column ratio scaled by 2 to the power -30, so tiny values are met as well.
            if (rng() % 8 == 0) r.row = 1;
            if (rng() % 8 == 0) r.col = std::ldexp(r.col, -30);
        }
        const int size = std::uniform_int_distribution<int>(5, 3000)(rng);
        // The values inside braces are evaluated from left to right, so the random draws happen in
        // a fixed order and the seed gives the same line each time on one standard library.
        const AxisLine line{std::uniform_int_distribution<int>(-size, 2 * size)(rng),
                            std::uniform_int_distribution<int>(-size, size)(rng),
                            std::uniform_int_distribution<int>(-1, 1)(rng), size, rng() % 2 == 0};
        std::vector<LensAxis> expected(count);
        // The position depends on the pair's place k in the run as well as on its ratios, so a
        // kernel has to count pairs from the start of the run.
        for (std::size_t k = 0; k < count; ++k) expected[k] = LensAxisOf(ratios[k], line, static_cast<int>(k));
        for (const CpuLevel path : test::CpuLevelsFrom()) {
            // An entry that the kernel counts as made but does not write keeps -7 in both fields.
            std::vector<LensAxis> axes(count, LensAxis{-7, -7});
            // A kernel may make fewer positions than asked for and returns how many it made,
            // counted from the front. Only those are compared; the return value must not exceed
            // the run's length.
            const std::size_t made = KernelsFor(path).lensAxes(ratios.data(), count, line, axes.data());
            ASSERT_LE(made, count);
            for (std::size_t k = 0; k < made; ++k) {
                ASSERT_EQ(axes[k].fraction, expected[k].fraction) << "path " << static_cast<int>(path) << " pair " << k;
                ASSERT_EQ(axes[k].whole, expected[k].whole) << "path " << static_cast<int>(path) << " pair " << k;
            }
        }
    }
}

}  // namespace
}  // namespace zub
