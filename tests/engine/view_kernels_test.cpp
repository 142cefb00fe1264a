#include <gtest/gtest.h>
#include <zubfisheye/engine.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "engine_test_util.h"
#include "reference.h"
#include "view_window.h"

namespace zub {
namespace {

constexpr uint8_t kUnwritten = 77;
constexpr uint8_t kGrey = 128;

bool SamePixel(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, 3) == 0; }

bool IsGrey(const uint8_t* p) { return p[0] == 128 && p[1] == 128 && p[2] == 128; }

struct SplitCase {
    const char* name;
    int radius, innerRings;
};

class SplitPanoramaCases : public testing::TestWithParam<SplitCase> {};

// Half row k is ring radius - 1 - k, its first 360 columns on the left and
// the others on the right; the innermost rings are not written.
TEST_P(SplitPanoramaCases, CutsTheOuterRingsIntoTwoHalves) {
    const SplitCase& c = GetParam();
    const int rows = c.radius - c.innerRings, half = 360;
    std::mt19937 rng(43);
    const std::vector<uint8_t> pano = test::RandomImage(kPanoColumns, c.radius, rng);
    std::vector<uint8_t> left(half * (rows + 1) * 3, kUnwritten);
    std::vector<uint8_t> right(left);
    SplitPanorama(pano.data(), left.data(), right.data(), c.radius, c.innerRings);
    for (int k = 0; k < rows; ++k) {
        const uint8_t* ring = &pano[(c.radius - 1 - k) * kPanoColumns * 3];
        ASSERT_TRUE(std::equal(ring, ring + half * 3, &left[k * half * 3])) << k;
        ASSERT_TRUE(std::equal(ring + half * 3, ring + kPanoColumns * 3, &right[k * half * 3])) << k;
    }
    EXPECT_TRUE(std::all_of(left.begin() + rows * half * 3, left.end(), [](uint8_t b) { return b == kUnwritten; }));
    EXPECT_TRUE(std::all_of(right.begin() + rows * half * 3, right.end(), [](uint8_t b) { return b == kUnwritten; }));
}

INSTANTIATE_TEST_SUITE_P(RadiiAndInnerRings, SplitPanoramaCases,
                         testing::Values(SplitCase{"FortyOfAHundred", 100, 40}, SplitCase{"EightOfAHundred", 100, 8},
                                         SplitCase{"FortyOfFiveHundred", 500, 40}, SplitCase{"EveryRing", 37, 0},
                                         SplitCase{"AllButOne", 20, 19}),
                         [](const testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST(SplitPanorama, AHundredRingsLessFortyGiveSixtyRowsEndingAtRingForty) {
    const int radius = 100, half = 360;
    std::mt19937 rng(44);
    const std::vector<uint8_t> pano = test::RandomImage(kPanoColumns, radius, rng);
    std::vector<uint8_t> left(half * radius * 3), right(left);
    SplitPanorama(pano.data(), left.data(), right.data(), radius, 40);
    EXPECT_TRUE(SamePixel(&left[0], &pano[99 * kPanoColumns * 3]));                               // row 0 = ring 99
    EXPECT_TRUE(SamePixel(&right[(59 * half + 359) * 3], &pano[(40 * kPanoColumns + 719) * 3]));  // row 59 = ring 40
}

TEST(SplitPanorama, LeavingOutEveryRingOrMoreWritesNothing) {
    const std::vector<uint8_t> pano(kPanoColumns * 40 * 3, 5);
    for (const int innerRings : {40, 41}) {
        std::vector<uint8_t> left(360 * 3, kUnwritten), right(360 * 3, kUnwritten);
        SplitPanorama(pano.data(), left.data(), right.data(), 40, innerRings);
        EXPECT_EQ(left, std::vector<uint8_t>(360 * 3, kUnwritten)) << innerRings;
        EXPECT_EQ(right, std::vector<uint8_t>(360 * 3, kUnwritten)) << innerRings;
    }
}

struct BlockCase {
    const char* name;
    int srcWidth, srcHeight, top, left, blockWidth, blockHeight;
};

class CopyBlockCases : public testing::TestWithParam<BlockCase> {};

// Block pixel (i, j) is source pixel (top + i, left + j), grey outside.
TEST_P(CopyBlockCases, CopiesATwoDimensionalBlock) {
    const BlockCase& c = GetParam();
    std::mt19937 rng(47);
    std::vector<uint8_t> src = test::RandomImage(c.srcWidth, c.srcHeight, rng);
    for (uint8_t& b : src) b = static_cast<uint8_t>(b == 128 ? 127 : b);
    std::vector<uint8_t> block(static_cast<std::size_t>(c.blockWidth) * c.blockHeight * 3, kUnwritten);
    CopyBlock(src.data(), c.srcWidth, c.srcHeight, c.top * c.srcWidth + c.left, block.data(), c.blockWidth,
              c.blockHeight);
    for (int i = 0; i < c.blockHeight; ++i) {
        for (int j = 0; j < c.blockWidth; ++j) {
            const uint8_t* got = &block[(static_cast<std::size_t>(i) * c.blockWidth + j) * 3];
            const int r = c.top + i, k = c.left + j;
            if (r < c.srcHeight && k < c.srcWidth) {
                ASSERT_TRUE(SamePixel(got, &src[(static_cast<std::size_t>(r) * c.srcWidth + k) * 3])) << i << "," << j;
            } else {
                ASSERT_TRUE(IsGrey(got)) << i << "," << j;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, CopyBlockCases,
                         testing::Values(BlockCase{"inside", 1280, 1024, 32, 160, 960, 960},
                                         BlockCase{"larger than the source", 640, 480, 0, 0, 960, 960},
                                         BlockCase{"past the right edge", 64, 48, 10, 40, 30, 8},
                                         BlockCase{"past the bottom edge", 64, 48, 40, 0, 64, 20},
                                         BlockCase{"past both edges", 64, 48, 45, 60, 10, 10}),
                         [](const testing::TestParamInfo<BlockCase>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// A block inside the source is what the linear copy gives: block row i
// starts at source pixel startPixel + i * srcWidth.
TEST(CopyBlock, InsideTheSourceMatchesTheLinearCopy) {
    std::mt19937 rng(53);
    const int width = 50, height = 40, start = 7 * width + 9, bw = 30, bh = 25;
    const std::vector<uint8_t> src = test::RandomImage(width, height, rng);
    std::vector<uint8_t> block(bw * bh * 3);
    CopyBlock(src.data(), width, height, start, block.data(), bw, bh);
    for (int i = 0; i < bh; ++i) {
        ASSERT_TRUE(std::equal(&block[i * bw * 3], &block[(i + 1) * bw * 3], &src[(start + i * width) * 3])) << i;
    }
}

std::vector<uint8_t> Rotate(const std::vector<uint8_t>& src, int n, float angle, int radial) {
    std::vector<uint8_t> out(320 * 480 * 3 + 3, kUnwritten);
    RotateCrop(out.data(), src.data(), n, 320, 480, angle, radial);
    return out;
}

TEST(RotateCrop, AtAngleZeroPlacesTheCentreAndGreysTheLastRow) {
    std::mt19937 rng(59);
    std::vector<uint8_t> src = test::RandomImage(960, 960, rng);
    for (uint8_t& b : src) b = static_cast<uint8_t>(b == 128 ? 129 : b);
    const std::vector<uint8_t> out = Rotate(src, 960, 0.0f, 100);
    // rowStart 480, colStart 360: output (i, k) is source (480 + i, 360 + k).
    EXPECT_TRUE(SamePixel(&out[0], &src[(480 * 960 + 360) * 3]));
    for (int i = 0; i < 479; ++i) {
        for (int k = 0; k < 320; ++k) {
            ASSERT_TRUE(SamePixel(&out[(i * 320 + k) * 3], &src[((480 + i) * 960 + 360 + k) * 3])) << i << "," << k;
        }
    }
    for (int k = 0; k < 320; ++k) ASSERT_TRUE(IsGrey(&out[(479 * 320 + k) * 3])) << k;
    EXPECT_EQ(out[320 * 480 * 3], kUnwritten);
}

// A quarter turn: cos rounds to 0 and sin to 1024, so output (i, k) samples
// the source at row k, column -i, exact pixels on the grid.
TEST(RotateCrop, AQuarterTurnSamplesRowsFromColumns) {
    const int n = 600;
    std::mt19937 rng(61);
    std::vector<uint8_t> src = test::RandomImage(n, n, rng);
    for (uint8_t& b : src) b = static_cast<uint8_t>(b == 128 ? 129 : b);
    const float quarter = static_cast<float>(std::acos(-1.0) / 2);
    const int radial = 340;  // the source centre falls on output row 240
    const std::vector<uint8_t> out = Rotate(src, n, quarter, radial);
    // sn = 1024, cs = 0: rowStart = -300 - 240 = -540, colStart = 300 - 120 = 180.
    const int rowStart = -540, colStart = 180;
    int copied = 0;
    for (int oi = 0; oi < 480; ++oi) {
        for (int ok = 0; ok < 320; ++ok) {
            const int row = colStart + ok, col = -(rowStart + oi);
            const uint8_t* got = &out[(oi * 320 + ok) * 3];
            if (row <= n - 2 && col >= 0 && col <= n - 2) {
                ASSERT_TRUE(SamePixel(got, &src[(row * n + col) * 3])) << oi << "," << ok;
                ++copied;
            } else {
                ASSERT_TRUE(IsGrey(got)) << oi << "," << ok;
            }
        }
    }
    EXPECT_GT(copied, 0);
}

// Whatever the angle, every output pixel is grey or a blend of the source; a
// constant source therefore gives only its colour and grey.
TEST(RotateCrop, WritesOnlySourceBlendsAndGrey) {
    const std::vector<uint8_t> src(200 * 200 * 3, 61);
    std::mt19937 rng(67);
    std::uniform_real_distribution<float> angle(-7.0f, 7.0f);
    for (int trial = 0; trial < 12; ++trial) {
        const std::vector<uint8_t> out =
            Rotate(src, 200, angle(rng), std::uniform_int_distribution<int>(-600, 700)(rng));
        for (std::size_t p = 0; p < 320 * 480 * 3; p += 3) {
            ASSERT_TRUE(IsGrey(&out[p]) || (out[p] == 61 && out[p + 1] == 61 && out[p + 2] == 61)) << p / 3;
        }
    }
}

TEST(RotateCrop, MatchesThePlainLoop) {
    std::mt19937 rng(73);
    std::uniform_real_distribution<float> angle(-7.0f, 7.0f);
    for (int trial = 0; trial < 60; ++trial) {
        const int n = std::uniform_int_distribution<int>(2, trial < 3 ? 960 : 150)(rng);
        const int ow = std::uniform_int_distribution<int>(1, 320)(rng),
                  oh = std::uniform_int_distribution<int>(1, 200)(rng);
        const float a = trial % 4 == 0 ? 0.0f : angle(rng);
        const int radial = std::uniform_int_distribution<int>(-600, 700)(rng);
        const std::vector<uint8_t> src = test::RandomImage(n, n, rng);
        std::vector<uint8_t> fast(static_cast<std::size_t>(ow) * oh * 3, 0), plain(fast);
        RotateCrop(fast.data(), src.data(), n, ow, oh, a, radial);
        reference::RotateCrop(plain.data(), src.data(), n, ow, oh, a, radial);
        ASSERT_EQ(fast, plain) << "n " << n << " window " << ow << "x" << oh << " angle " << a << " radial " << radial;
    }
}

// The block's window sampled straight from the frame: block origins inside
// the frame, near and past each of its edges, and blocks larger than the
// frame, at random angles and radial values.
TEST(ViewWindowForBlock, MatchesCopyBlockThenRotateCrop) {
    std::mt19937 rng(79);
    std::uniform_real_distribution<float> angle(-7.0f, 7.0f);
    const auto near = [&](int edge, int spread) {
        return std::max(0, edge + std::uniform_int_distribution<int>(-spread, spread)(rng));
    };
    for (int trial = 0; trial < 120; ++trial) {
        const bool full = trial < 4;  // the viewer's own sizes
        const int n = full ? 960 : std::uniform_int_distribution<int>(2, 90)(rng);
        const int width = full ? (trial % 2 ? 1280 : 640) : std::uniform_int_distribution<int>(1, 150)(rng);
        const int height = full ? (trial % 2 ? 1024 : 480) : std::uniform_int_distribution<int>(1, 150)(rng);
        const auto origin = [&](int size) {
            switch (std::uniform_int_distribution<int>(0, 4)(rng)) {
                case 0: return 0;
                case 1: return near(size - n, 3);
                case 2: return near(size, 3);
                case 3: return std::uniform_int_distribution<int>(0, size + n)(rng);
                default: return std::uniform_int_distribution<int>(0, std::max(0, size - n))(rng);
            }
        };
        const int top = origin(height), left = origin(width);
        const int start = top * width + left;
        const int ow = full ? 320 : std::uniform_int_distribution<int>(1, 120)(rng);
        const int oh = full ? 480 : std::uniform_int_distribution<int>(1, 120)(rng);
        const float a = trial % 5 == 0 ? 0.0f : angle(rng);
        // Small windows are placed over their block, so that they meet the frame edges.
        const int reach = std::uniform_int_distribution<int>(0, full ? 800 : n / 2 + oh)(rng);
        const int radial = 100 + (trial % 2 ? reach : -reach);
        const std::vector<uint8_t> src = test::RandomImage(width, height, rng);

        // A block right of the frame has no start pixel of its own: it is all grey.
        std::vector<uint8_t> block(static_cast<std::size_t>(n) * n * 3, kGrey);
        if (left < width) CopyBlock(src.data(), width, height, start, block.data(), n, n);
        std::vector<uint8_t> twoStep(static_cast<std::size_t>(ow) * oh * 3, 0), direct(twoStep);
        reference::RotateCrop(twoStep.data(), block.data(), n, ow, oh, a, radial);
        SampleViewWindow(direct.data(), src.data(), width, height, ViewWindowForBlock(n, top, left, a, radial), ow, 0,
                         oh);
        ASSERT_EQ(direct, twoStep) << "frame " << width << "x" << height << " block " << n << " at (" << top << ", "
                                   << left << ") window " << ow << "x" << oh << " angle " << a << " radial " << radial;
    }
}

// At radius 480 the view of a circle whose block lies inside the frame is
// what the block copy and the turn of the radius-480 geometry give, byte for
// byte: the 960 x 960 block from (centre - 480), turned and cut 320 x 480.
TEST(ViewWindowForCircle, AtRadius480IsTheBlockCopyAndTheTurn) {
    struct Case {
        int width, height, centreRow, centreCol;
    };
    const Case cases[] = {
        {1280, 1024, 485, 597}, {960, 960, 480, 480}, {1920, 1080, 540, 960}, {1000, 1500, 1019, 519}};
    std::mt19937 rng(83);
    std::uniform_real_distribution<float> angle(0.0f, 6.3f);
    for (const Case& c : cases) {
        const std::vector<uint8_t> frame = test::RandomImage(c.width, c.height, rng);
        const int top = c.centreRow - 480, left = c.centreCol - 480;
        std::vector<uint8_t> block(960 * 960 * 3);
        CopyBlock(frame.data(), c.width, c.height, top * c.width + left, block.data(), 960, 960);
        for (const int radial : {-569, -346, -123, 445, 121}) {
            const float a = angle(rng);
            std::vector<uint8_t> before(320 * 480 * 3), after(before.size());
            reference::RotateCrop(before.data(), block.data(), 960, 320, 480, a, radial);
            SampleViewWindow(after.data(), frame.data(), c.width, c.height,
                             ViewWindowForCircle(c.centreRow, c.centreCol, 480, a, radial), 320, 0, 480);
            ASSERT_EQ(after, before) << c.width << "x" << c.height << " angle " << a << " radial " << radial;
        }
    }
}

// Frame position, in pixels, of output pixel (r, c) of a window.
struct Point {
    double row, col;
};
Point SampleAt(const ViewWindow& w, int r, int c) {
    const double one = 1 << kViewFractionBits;
    return {static_cast<double>(w.row + r * w.stepCos + c * w.stepSin) / one,
            static_cast<double>(w.col - r * w.stepSin + c * w.stepCos) / one};
}

// For every radius the circle centre lies on the ray column 120 at row
// |radial - 100| of the window, as at radius 480, and every sample is the
// radius-480 sample moved out from the centre by radius / 480: the turn is
// about the circle centre and the whole window grows with the circle.
TEST(ViewWindowForCircle, ScalesTheRadius480WindowAboutTheCircleCentre) {
    const int centreRow = 700, centreCol = 650;
    for (const int radius : {250, 480, 500, 1000, 1440}) {
        const double k = radius / 480.0;
        for (const float a : {0.3f, 1.5692f, 2.9f, 4.7f}) {
            for (const int radial : {-569, -346, 445, 121}) {
                const ViewWindow unit = ViewWindowForCircle(centreRow, centreCol, 480, a, radial);
                const ViewWindow w = ViewWindowForCircle(centreRow, centreCol, radius, a, radial);
                EXPECT_EQ(w.boxTop, centreRow - radius);
                EXPECT_EQ(w.boxLeft, centreCol - radius);
                EXPECT_EQ(w.boxSide, 2 * radius);
                const Point centre = SampleAt(w, std::abs(radial - 100), 120);
                EXPECT_LT(std::hypot(centre.row - centreRow, centre.col - centreCol), 1.5 * k)
                    << radius << " " << a << " " << radial;
                for (const auto& [r, c] : {std::pair{0, 0}, {479, 0}, {0, 319}, {479, 319}, {240, 160}}) {
                    const Point p = SampleAt(w, r, c), q = SampleAt(unit, r, c);
                    EXPECT_NEAR(p.row, centreRow + (q.row - centreRow) * k, 0.01) << radius << " " << r << "," << c;
                    EXPECT_NEAR(p.col, centreCol + (q.col - centreCol) * k, 0.01) << radius << " " << r << "," << c;
                }
            }
        }
    }
}

struct WindowTrial {
    int width, height;
    int centreRow, centreCol, radius;
    float angle;
    int radial;
    int outWidth, outHeight;
};

// Circles and windows of any size and turn: boxes inside, across and outside
// the frame, tiny circles, and huge ones whose windows reach past 2^15 pixels.
WindowTrial RandomWindowTrial(int trial, std::mt19937& rng) {
    WindowTrial t;
    t.width = std::uniform_int_distribution<int>(1, 120)(rng);
    t.height = std::uniform_int_distribution<int>(1, 120)(rng);
    t.centreRow = std::uniform_int_distribution<int>(-60, t.height + 60)(rng);
    t.centreCol = std::uniform_int_distribution<int>(-60, t.width + 60)(rng);
    t.radius = trial % 7 == 0    ? std::uniform_int_distribution<int>(0, 3)(rng)
               : trial % 10 == 0 ? std::uniform_int_distribution<int>(15000, 30000)(rng)
                                 : std::uniform_int_distribution<int>(1, trial % 3 ? 160 : 6000)(rng);
    t.angle = std::uniform_real_distribution<float>(-7.0f, 7.0f)(rng);
    t.radial = std::uniform_int_distribution<int>(-700, 700)(rng);
    t.outWidth = std::uniform_int_distribution<int>(1, 330)(rng);
    t.outHeight = std::uniform_int_distribution<int>(1, 60)(rng);
    return t;
}

// Windows that show where the fast paths can go wrong: a small box that
// leaves the frame at the top while its far edge lies inside it (the rows
// just past the box are grey, not frame), and rows that run 65536 pixels
// along the frame in 256-pixel steps, whose 32-bit positions would wrap back
// onto the frame.
std::vector<WindowTrial> EdgeWindowTrials() {
    std::vector<WindowTrial> trials;
    for (const float angle : {0.0f, 1.5708f, 3.1416f, 4.7124f, 0.7f}) {
        trials.push_back({100, 100, 5, 50, 20, angle, 100, 320, 480});
    }
    const int k256 = 480 * 256;
    trials.push_back({64, 64, 20, 120 * 256 + 10, k256, 0.0f, 100, 330, 4});
    trials.push_back({64, 64, 120 * 256 + 10, 20, k256, 1.5708f, 100, 330, 4});
    return trials;
}

// Every path, writing the window in bands of rows in a random order, gives
// the plain loop's bytes.
TEST(SampleViewWindow, EveryPathInAnyBandsMatchesThePlainLoop) {
    std::mt19937 rng(89);
    std::vector<WindowTrial> trials = EdgeWindowTrials();
    for (int trial = 0; trial < 150; ++trial) trials.push_back(RandomWindowTrial(trial, rng));
    for (const WindowTrial& t : trials) {
        const ViewWindow window = ViewWindowForCircle(t.centreRow, t.centreCol, t.radius, t.angle, t.radial);
        const std::vector<uint8_t> src = test::RandomImage(t.width, t.height, rng);
        std::vector<uint8_t> plain(static_cast<std::size_t>(t.outWidth) * t.outHeight * 3, 0);
        reference::SampleViewWindow(plain.data(), src.data(), t.width, t.height, window, t.outWidth, 0, t.outHeight);
        std::vector<int> cuts = {0, t.outHeight};
        for (int b = 0; b < 3; ++b) cuts.push_back(std::uniform_int_distribution<int>(0, t.outHeight)(rng));
        std::sort(cuts.begin(), cuts.end());
        std::vector<std::pair<int, int>> bands;
        for (std::size_t b = 0; b + 1 < cuts.size(); ++b) bands.push_back({cuts[b], cuts[b + 1] - cuts[b]});
        std::shuffle(bands.begin(), bands.end(), rng);
        for (const CpuLevel path : test::CpuLevelsFrom()) {
            std::vector<uint8_t> out(plain.size(), 0);
            for (const auto& [first, count] : bands) {
                SampleViewWindowOnPath(path, out.data(), src.data(), t.width, t.height, window, t.outWidth, first,
                                       count);
            }
            ASSERT_EQ(out, plain) << "path " << static_cast<int>(path) << " frame " << t.width << "x" << t.height
                                  << " circle (" << t.centreRow << ", " << t.centreCol << ", " << t.radius << ") angle "
                                  << t.angle << " window " << t.outWidth << "x" << t.outHeight;
        }
    }
}

}  // namespace
}  // namespace zub
