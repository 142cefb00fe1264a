/*
 * Checks BuildPanoMap, which unrolls a circle of the frame into rings of kPanoColumns entries, one
 * entry per half degree. Entry ring * kPanoColumns + angle index holds the sample's position as a
 * pixel index and two fractions in 1/1024 of a pixel, or index -1 when the sample is unusable.
 * Fixed vectors and edge cases pin the geometry, and random circles are then checked for the
 * bounds and against the plain loop in reference.h. The PanoMap helper supplies the buffer for
 * these tests.
 */
#include <gtest/gtest.h>
#include <zubfisheye/engine.h>

#include <random>
#include <vector>

#include "engine_test_util.h"
#include "reference.h"

namespace zub {
namespace {

std::vector<MapEntry> PanoMap(int centreRow, int centreCol, int radius, int width, int height) {
    // One entry more than the rings need, all filled with -7, a value the map does not produce: an
    // entry still at -7 was not written, and the extra one shows a write past the end.
    std::vector<MapEntry> map(static_cast<std::size_t>(kPanoColumns) * radius + 1, MapEntry{-7, -7, -7});
    BuildPanoMap(centreRow, centreCol, radius, width, height, map.data());
    return map;
}

TEST(BuildPanoMap, RepeatsTheCentreOnRingZero) {
    const std::vector<MapEntry> map = PanoMap(240, 320, 100, 640, 480);
    for (int a = 0; a < kPanoColumns; ++a) {
        ASSERT_TRUE(test::SameEntry(map[a], MapEntry{0, 0, 240 * 640 + 320})) << a;
    }
}

TEST(BuildPanoMap, ReproducesTheCentredVectors) {
    // The angle runs from the column axis towards higher rows. Entry 72045 is 100 * 720 + 45: row
    // 240 + 100 sin 22.5 = 278.268 and column 320 + 100 cos 22.5 = 412.388, so the index is 278 *
    // 640 + 412 = 178332 and the fractions are floored to 274 and 397.
    const struct {
        int entry;
        MapEntry expected;
    } cases[] = {
        {721, {8, 1023, 153920}},     // ring 1, 0.5 degrees
        {72045, {274, 397, 178332}},  // ring 100, 22.5 degrees
        {72090, {727, 727, 198790}},  // ring 100, 45 degrees
        {41140, {680, 654, 181476}},  // ring 57, 50 degrees
    };
    // Radius 101, because the rings run from 0 to radius - 1 and the cases reach ring 100.
    const std::vector<MapEntry> map = PanoMap(240, 320, 101, 640, 480);
    for (const auto& c : cases) {
        const MapEntry& e = map[c.entry];
        EXPECT_EQ(e.rowFraction, c.expected.rowFraction) << c.entry;
        EXPECT_EQ(e.colFraction, c.expected.colFraction) << c.entry;
        EXPECT_EQ(e.index, c.expected.index) << c.entry;
    }
}

TEST(BuildPanoMap, WritesExactlySevenHundredTwentyEntriesPerRing) {
    const std::vector<MapEntry> map = PanoMap(240, 320, 3, 640, 480);
    EXPECT_TRUE(test::SameEntry(map[3 * kPanoColumns], MapEntry{-7, -7, -7}));
    EXPECT_FALSE(test::SameEntry(map[3 * kPanoColumns - 1], MapEntry{-7, -7, -7}));
    // With radius 0 there are no rings, so the one entry of the buffer must stay untouched.
    const std::vector<MapEntry> none = PanoMap(240, 320, 0, 640, 480);
    EXPECT_TRUE(test::SameEntry(none[0], MapEntry{-7, -7, -7}));
}

struct OutsideCase {
    const char* name;
    // The angle index counts half degrees: 0 moves right along the row, 180 down, 360 left and 540
    // up.
    int centreRow, centreCol, ring, angleIndex;
    bool inside;
};

// A sample is marked -1 when its row or column is negative, its column is
// past width - 2 or its index past (height - 5) * width.
TEST(BuildPanoMap, MarksSamplesOutsideTheFrame) {
    const int width = 640, height = 480;
    const OutsideCase cases[] = {
        {"last row of the bound at column 0", 465, 0, 10, 180, true},  // row 475, col 0: index 304000
        {"bottom, column above 0", 400, 320, 75, 180, false},          // row 475: index 304320
        {"just above the bottom bound", 400, 320, 74, 180, true},
        {"above the top row", 5, 320, 6, 540, false},             // row -1
        {"a fraction above the top row", 5, 320, 6, 560, false},  // row -0.91
        {"left of column 0", 240, 5, 8, 360, false},
        {"column width - 2", 240, 630, 8, 0, true},   // col 638
        {"column width - 1", 240, 630, 9, 0, false},  // col 639
    };
    for (const OutsideCase& c : cases) {
        // One ring more than the case's own number makes that ring the last one built.
        const std::vector<MapEntry> map = PanoMap(c.centreRow, c.centreCol, c.ring + 1, width, height);
        const MapEntry& e = map[c.ring * kPanoColumns + c.angleIndex];
        EXPECT_EQ(e.index >= 0, c.inside) << c.name << ": index " << e.index;
    }
}

// Row 65536 of a frame 65536 wide starts at index 2^32, which 32-bit
// arithmetic takes for index 0: the samples there are outside all the same.
TEST(BuildPanoMap, MarksSamplesWhoseIndexPasses32Bits) {
    // Ring 0 lies wholly on row 65536 at column 100, so a wrapped index would be 100 and look
    // valid in this frame of 10 rows.
    const std::vector<MapEntry> map = PanoMap(65536, 100, 2, 65536, 10);
    for (int i = 0; i < 2 * kPanoColumns; ++i) ASSERT_EQ(map[i].index, -1) << i;
}

// Whatever the circle, an entry is -1 or its whole neighbourhood is inside.
TEST(BuildPanoMap, LeavesOnlyUsableEntriesOrMarks) {
    std::mt19937 rng(17);
    for (int trial = 0; trial < 30; ++trial) {
        const int width = std::uniform_int_distribution<int>(6, 80)(rng);
        const int height = std::uniform_int_distribution<int>(6, 60)(rng);
        const Circle c = test::RandomCircle(width, height, rng);
        const int radius = std::uniform_int_distribution<int>(0, 60)(rng);
        const std::vector<MapEntry> map = PanoMap(c.centreRow, c.centreCol, radius, width, height);
        for (int i = 0; i < kPanoColumns * radius; ++i) {
            const MapEntry& e = map[i];
            // The mark is exactly -1; another negative index fails the next check.
            if (e.index == -1) continue;
            ASSERT_GE(e.index, 0);
            // With the column limit below, this keeps the pixel to the right, the one beneath and
            // the one diagonally between them inside the frame.
            ASSERT_LE(e.index, (height - 5) * width);
            ASSERT_LE(e.index % width, width - 2);
            ASSERT_GE(e.rowFraction, 0);
            ASSERT_GE(e.colFraction, 0);
        }
    }
}

TEST(BuildPanoMap, MatchesThePlainLoop) {
    std::mt19937 rng(19);
    for (int trial = 0; trial < 40; ++trial) {
        const int width = std::uniform_int_distribution<int>(6, 1400)(rng);
        const int height = std::uniform_int_distribution<int>(6, 1100)(rng);
        const Circle c = test::RandomCircle(width, height, rng);
        // The first four trials may build up to 520 rings, the others up to 80, which keeps the
        // run short.
        const int radius = std::uniform_int_distribution<int>(0, trial < 4 ? 520 : 80)(rng);
        const std::vector<MapEntry> fast = PanoMap(c.centreRow, c.centreCol, radius, width, height);
        // Same filling as in PanoMap, so that the extra entry at the end compares equal as well.
        std::vector<MapEntry> plain(fast.size(), MapEntry{-7, -7, -7});
        reference::BuildPanoMap(c.centreRow, c.centreCol, radius, width, height, plain.data());
        ASSERT_EQ(test::FirstDifference(fast, plain), -1)
            << width << "x" << height << " centre (" << c.centreRow << ", " << c.centreCol << ") radius " << radius;
    }
}

}  // namespace
}  // namespace zub
