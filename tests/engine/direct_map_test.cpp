// The one-pass maps: the smooth lens law against the lens map, and pictures
// sampled through composed maps against the chain of whole frames.
#include <gtest/gtest.h>
#include <zubfisheye/engine.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine_test_util.h"
#include "kernels.h"

namespace zub {
namespace {

struct LawCase {
    const char* name;
    int width, height;
    Circle circle;
};

class LensLawCases : public testing::TestWithParam<LawCase> {};

// At whole pixels the smooth law is the map's law without its single-precision
// roundings and the truncation of its fractions: within 1/100 pixel.
TEST_P(LensLawCases, AgreesWithTheLensMapAtWholePixels) {
    const LawCase& c = GetParam();
    std::vector<MapEntry> map(static_cast<std::size_t>(c.width) * c.height);
    BuildLensMap(c.circle.centreRow, c.circle.centreCol, c.circle.radius, c.circle.radiusV, c.width, c.height,
                 map.data());
    LensLaw law;
    ASSERT_TRUE(law.Configure(c.circle, c.width, c.height));
    double worst = 0;
    for (int a = 0; a < c.height; a += 3) {
        for (int b = 0; b < c.width; b += 3) {
            const MapEntry& e = map[static_cast<std::size_t>(a) * c.width + b];
            const double mapRow = e.index / c.width + e.rowFraction / 1024.0;
            const double mapCol = e.index % c.width + e.colFraction / 1024.0;
            double row, col;
            law.Source(a, b, &row, &col);
            worst = std::max({worst, std::abs(row - mapRow), std::abs(col - mapCol)});
        }
    }
    EXPECT_LT(worst, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Circles, LensLawCases,
                         testing::Values(LawCase{"Centred", 640, 480, {240, 320, 240, 240}},
                                         LawCase{"UnequalRadii", 640, 480, {250, 300, 230, 210}},
                                         LawCase{"OffCentre", 800, 600, {100, 700, 350, 350}},
                                         LawCase{"CentreOutside", 320, 240, {-40, 360, 200, 200}},
                                         LawCase{"NoRadius", 64, 48, {24, 32, 0, 0}}),
                         [](const testing::TestParamInfo<LawCase>& info) { return info.param.name; });

TEST(LensLaw, RefusesCirclesTheMapsCannotTake) {
    LensLaw law;
    EXPECT_FALSE(law.Configure({10, 10, 10, 10}, 4, 64));
    EXPECT_FALSE(law.Configure({10, 10, 1000, 1000}, 64, 64));
    EXPECT_FALSE(law.Configured());
    EXPECT_TRUE(law.Configure({32, 32, 30, 30}, 64, 64));
    EXPECT_TRUE(law.Configured());
}

// A host frame whose bytes tell where they are: blue the column, green the
// row of the picture as shown (rows are stored bottom-up), red 100. Bilinear
// sampling of it returns the position sampled, to within a level.
constexpr int kRampSide = 256;
constexpr uint8_t kRampRed = 100;

std::vector<uint8_t> RampFrame() {
    std::vector<uint8_t> host(kRampSide * kRampSide * 3);
    for (int h = 0; h < kRampSide; ++h) {
        for (int c = 0; c < kRampSide; ++c) {
            uint8_t* p = &host[(static_cast<std::size_t>(h) * kRampSide + c) * 3];
            p[0] = static_cast<uint8_t>(c);
            p[1] = static_cast<uint8_t>(kRampSide - 1 - h);
            p[2] = kRampRed;
        }
    }
    return host;
}

constexpr Circle kRampCircle = {128, 128, 120, 120};

// The chain of whole frames up to the corrected frame and the panorama, bytes
// red first as the engine's working layout has them.
struct WholeFrames {
    std::vector<uint8_t> corrected, pano;
};

WholeFrames Corrected(const std::vector<uint8_t>& host) {
    FisheyePipeline pipeline;
    EXPECT_TRUE(pipeline.Configure(kRampCircle, kRampSide, kRampSide));
    WholeFrames out{std::vector<uint8_t>(host.size()),
                    std::vector<uint8_t>(static_cast<std::size_t>(kPanoColumns) * kRampCircle.radius * 3)};
    pipeline.Process(host.data(), out.corrected.data(), out.pano.data());
    return out;
}

// Where two pictures of the ramp, one bytes red first and one blue first,
// both show the frame (red exactly 100), the largest and the mean difference
// of the positions they show, in pixels; and how many pixels were compared.
struct Agreement {
    int worst = 0;
    double mean = 0;
    std::size_t compared = 0;
};

Agreement Compare(const std::vector<uint8_t>& redFirst, const std::vector<uint8_t>& blueFirst) {
    Agreement a;
    long sum = 0;
    for (std::size_t i = 0; i + 2 < redFirst.size(); i += 3) {
        if (redFirst[i] != kRampRed || blueFirst[i + 2] != kRampRed) continue;
        const int dCol = std::abs(redFirst[i + 2] - blueFirst[i]);
        const int dRow = std::abs(redFirst[i + 1] - blueFirst[i + 1]);
        a.worst = std::max({a.worst, dCol, dRow});
        sum += dCol + dRow;
        ++a.compared;
    }
    a.mean = a.compared ? static_cast<double>(sum) / (2.0 * static_cast<double>(a.compared)) : 0;
    return a;
}

std::vector<uint8_t> SampleTopDown(const DirectMap& map, const std::vector<uint8_t>& host) {
    std::vector<uint8_t> out(static_cast<std::size_t>(map.Width()) * map.Height() * 3);
    map.Sample(host.data(), out.data(), map.Width() * 3);
    return out;
}

// Nearest stretch of an image, as the drawing of a stretched view does it.
std::vector<uint8_t> Stretch(const std::vector<uint8_t>& image, int width, int height, int toWidth, int toHeight) {
    std::vector<uint8_t> out(static_cast<std::size_t>(toWidth) * toHeight * 3);
    for (int y = 0; y < toHeight; ++y)
        for (int x = 0; x < toWidth; ++x)
            std::copy_n(&image[(static_cast<std::size_t>(y * height / toHeight) * width + x * width / toWidth) * 3], 3,
                        &out[(static_cast<std::size_t>(y) * toWidth + x) * 3]);
    return out;
}

struct ViewCase {
    const char* name;
    float angle;
    int radial, zoom;
    int imageWidth, imageHeight, drawnWidth, drawnHeight;
};

class ViewChainCases : public testing::TestWithParam<ViewCase> {};

// Each resampling of the whole-frame chain floors its sum, so its positions
// lag the one-pass ones by up to a level a stage; wrong geometry (a turn,
// a zoom offset, a stretch, a flipped row) would be off by many.
TEST_P(ViewChainCases, ShowsWhatTheChainOfWholeFramesShows) {
    const ViewCase& c = GetParam();
    const std::vector<uint8_t> host = RampFrame();
    const WholeFrames whole = Corrected(host);
    const ViewWindow window =
        ViewWindowForCircle(kRampCircle.centreRow, kRampCircle.centreCol, kRampCircle.radius, c.angle, c.radial);
    std::vector<uint8_t> turned(320 * 480 * 3), cut(320 * 240 * 3);
    std::vector<uint8_t> image(static_cast<std::size_t>(c.imageWidth) * c.imageHeight * 3);
    SampleViewWindow(turned.data(), whole.corrected.data(), kRampSide, kRampSide, window, 320, 0, 480);
    ResizeBilinear(cut.data(), turned.data(), 320, 480, 320, 240);
    ZoomCrop(image.data(), cut.data(), c.zoom, c.imageWidth, c.imageHeight);
    const std::vector<uint8_t> chain = Stretch(image, c.imageWidth, c.imageHeight, c.drawnWidth, c.drawnHeight);

    LensLaw law;
    ASSERT_TRUE(law.Configure(kRampCircle, kRampSide, kRampSide));
    DirectMap map;
    map.Build(law, ViewChain{window, c.zoom, c.imageWidth, c.imageHeight, c.drawnWidth, c.drawnHeight});
    ASSERT_EQ(map.Width(), c.drawnWidth);
    ASSERT_EQ(map.Height(), c.drawnHeight);
    const Agreement a = Compare(chain, SampleTopDown(map, host));
    EXPECT_GT(a.compared, chain.size() / 3 / 4);
    EXPECT_LE(a.worst, 3);
    EXPECT_LT(a.mean, 1.2);
}

INSTANTIATE_TEST_SUITE_P(Views, ViewChainCases,
                         testing::Values(ViewCase{"Wide", 1.5692f, 445, 0, 320, 240, 320, 240},
                                         ViewCase{"Zoomed", 0.8f, 500, 12, 320, 240, 320, 240},
                                         ViewCase{"Enlarged", 2.6f, -346, 3, 480, 300, 480, 300},
                                         ViewCase{"Stretched", 4.1f, 445, 5, 320, 240, 320, 340},
                                         ViewCase{"Reduced", 5.5f, 300, 28, 160, 120, 160, 120}),
                         [](const testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

std::vector<uint8_t> ReversedRings(const std::vector<uint8_t>& pano, int radius) {
    std::vector<uint8_t> out(pano.size());
    const std::size_t row = kPanoColumns * 3;
    for (int k = 0; k < radius; ++k) std::copy_n(&pano[(radius - 1 - k) * row], row, &out[k * row]);
    return out;
}

TEST(PanoramaChain, TheStripAndTheHalvesShowWhatTheChainOfWholeFramesShows) {
    const std::vector<uint8_t> host = RampFrame();
    const WholeFrames whole = Corrected(host);
    const int R = kRampCircle.radius;
    LensLaw law;
    ASSERT_TRUE(law.Configure(kRampCircle, kRampSide, kRampSide));

    // The M2 strip: the panorama outermost ring first, scaled.
    const std::vector<uint8_t> reversed = ReversedRings(whole.pano, R);
    std::vector<uint8_t> strip(640 * 183 * 3);
    ResizeBilinear(strip.data(), reversed.data(), kPanoColumns, R, 640, 183);
    DirectMap map;
    map.Build(law, PanoramaChain{128, 128, kPanoColumns, R, 0, R - 1, -1, 640, 183});
    Agreement a = Compare(strip, SampleTopDown(map, host));
    EXPECT_GT(a.compared, strip.size() / 3 / 2);
    EXPECT_LE(a.worst, 3);
    EXPECT_LT(a.mean, 1.2);

    // The M3 halves: 360 columns each, as a viewer of this radius cuts them:
    // the split leaves out the innermost 9 rings, the halves drawn 12.
    const int shown = R - 12;
    std::vector<uint8_t> left(360 * R * 3), right(360 * R * 3), half(640 * 240 * 3);
    SplitPanorama(whole.pano.data(), left.data(), right.data(), R, 9);
    for (const bool lower : {false, true}) {
        ResizeBilinear(half.data(), (lower ? right : left).data(), 360, shown, 640, 240);
        map.Build(law, PanoramaChain{128, 128, 360, shown, lower ? 360 : 0, R - 1, -1, 640, 240});
        a = Compare(half, SampleTopDown(map, host));
        EXPECT_GT(a.compared, half.size() / 3 / 2) << lower;
        EXPECT_LE(a.worst, 3) << lower;
        EXPECT_LT(a.mean, 1.2) << lower;
    }
}

// Positions that leave the frame are mid-grey; a bottom-up picture is the
// top-down one with its rows reversed; the bytes do not depend on the threads.
TEST(DirectMap, SamplesGreyOutsideBottomUpAndOnAnyThreads) {
    std::mt19937 rng(7);
    const int width = 300, height = 200;
    const std::vector<uint8_t> host = test::RandomImage(width, height, rng);
    const Circle circle = {20, 30, 150, 150};  // the views reach out of the frame
    LensLaw law;
    ASSERT_TRUE(law.Configure(circle, width, height));
    const ViewWindow window = ViewWindowForCircle(circle.centreRow, circle.centreCol, circle.radius, 0.7f, 500);
    const ViewChain chain{window, 2, 320, 240, 320, 240};

    SetEngineThreads(1);
    DirectMap one;
    one.Build(law, chain);
    const std::vector<uint8_t> topDown = SampleTopDown(one, host);
    SetEngineThreads(7);
    DirectMap seven;
    seven.Build(law, chain);
    std::vector<uint8_t> bottomUp(topDown.size());
    seven.Sample(host.data(), bottomUp.data() + (239 * 320 * 3), -320 * 3);
    SetEngineThreads(0);

    std::size_t grey = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            const MapEntry& e = one.Row(y)[x];
            const MapEntry& f = seven.Row(y)[x];
            ASSERT_TRUE(e.index == f.index && e.rowFraction == f.rowFraction && e.colFraction == f.colFraction);
            const uint8_t* p = &topDown[(static_cast<std::size_t>(y) * 320 + x) * 3];
            ASSERT_TRUE(std::equal(p, p + 3, &bottomUp[(static_cast<std::size_t>(239 - y) * 320 + x) * 3]));
            if (e.index < 0) {
                ++grey;
                ASSERT_TRUE(p[0] == 128 && p[1] == 128 && p[2] == 128);
            }
        }
    }
    EXPECT_GT(grey, 0u);
    EXPECT_LT(grey, 320u * 240u);
}

// The wide loops of a view's map rows make the entries the plain one makes,
// for random circles (equal and unequal radii, centres off the frame), rows
// of points crossing the box, the frame and the table's far end, and runs of
// any length.
TEST(DirectViewRow, EveryPathMakesThePlainEntries) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int trial = 0; trial < 300; ++trial) {
        const int width = 16 + static_cast<int>(unit(rng) * 900), height = 16 + static_cast<int>(unit(rng) * 700);
        const Circle circle = test::RandomCircle(width, height, rng);
        LensLaw law;
        if (!law.Configure(circle, width, height) || law.Run().identity) continue;
        const auto count = static_cast<std::size_t>(unit(rng) * 70);
        std::vector<double> columns(count);
        const double start = (unit(rng) - 0.5) * 400, step = unit(rng) * 3;
        for (std::size_t x = 0; x < count; ++x) columns[x] = start + step * static_cast<double>(x);
        const double angle = unit(rng) * 6.3;
        const DirectViewRow row{columns.data(),
                                (unit(rng) - 0.2) * height,
                                (unit(rng) - 0.2) * width,
                                std::sin(angle),
                                std::cos(angle),
                                unit(rng) * height / 3,
                                unit(rng) * width / 3,
                                height - 1 - unit(rng) * height / 3,
                                width - 1 - unit(rng) * width / 3,
                                law.Run(),
                                width,
                                height - 1};
        std::vector<MapEntry> plain(count);
        for (std::size_t x = 0; x < count; ++x) plain[x] = DirectViewEntry(row, x);
        for (const CpuLevel level : test::CpuLevelsFrom(CpuLevel::Sse41)) {
            std::vector<MapEntry> wide(count, MapEntry{7, 7, 7});
            const std::size_t made = KernelsFor(level).directViewRow(row, count, wide.data());
            ASSERT_LE(made, count);
            for (std::size_t x = made; x < count; ++x) wide[x] = DirectViewEntry(row, x);
            for (std::size_t x = 0; x < count; ++x)
                ASSERT_TRUE(test::SameEntry(plain[x], wide[x])) << "trial " << trial << " pixel " << x;
        }
    }
}

TEST(DirectMap, BuildsNothingWithoutALawOrAPicture) {
    DirectMap map;
    map.Build(LensLaw{}, PanoramaChain{10, 10, 720, 10, 0, 9, -1, 64, 32});
    EXPECT_TRUE(map.Empty());
    LensLaw law;
    ASSERT_TRUE(law.Configure({32, 32, 30, 30}, 64, 64));
    map.Build(law, PanoramaChain{32, 32, 720, 1, 0, 0, -1, 64, 32});  // one ring: nothing to scale
    EXPECT_TRUE(map.Empty());
    map.Build(law, ViewChain{ViewWindowForCircle(32, 32, 30, 0.5f, 445), 32, 320, 240, 320, 240});  // no crop left
    EXPECT_TRUE(map.Empty());
}

}  // namespace
}  // namespace zub
