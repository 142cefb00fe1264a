/*
 * Checks that a FisheyePipeline gives, byte for byte, what separate plain functions give when they
 * flip the host image, remap it through the lens map and unwrap the result into a panorama.
 * PlainChain runs those reference steps on a ChainCase, while the tests call Configure and then
 * Process on the same image and circle and compare both outputs. The circle-square coverage is
 * held against the whole frame through the panorama and through sampled views. The last test
 * covers the input that Configure refuses.
 */
#include <gtest/gtest.h>
#include <zubfisheye/engine.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine_test_util.h"
#include "reference.h"

namespace zub {
namespace {

struct ChainCase {
    int width, height;
    Circle circle;
};

// What a host ran before the pipeline: the plain flip, remap and unwrap.
struct Chain {
    // The corrected image has three bytes for each pixel of the frame, the panorama three for each
    // of kPanoColumns times radius pixels.
    std::vector<uint8_t> corrected, pano;
};

// Each step reads what an earlier one wrote, so the order is fixed: the lens map is applied to the
// flipped image, and the panorama is unwrapped from the corrected image, not from the host's. The
// radius must not be negative, since it is multiplied into an unsigned buffer size.
Chain PlainChain(const std::vector<uint8_t>& host, const ChainCase& c) {
    const int w = c.width, h = c.height, radius = c.circle.radius;
    std::vector<uint8_t> flipped(host.size());
    reference::FlipFrame(host.data(), flipped.data(), w, h, true);
    std::vector<MapEntry> lens(static_cast<std::size_t>(w) * h);
    reference::BuildLensMap(c.circle.centreRow, c.circle.centreCol, radius, c.circle.radiusV, w, h, lens.data());
    // A radius of 0 gives an empty panorama, as for the 50 x 40 frame in kChainCases.
    Chain out{std::vector<uint8_t>(host.size()), std::vector<uint8_t>(static_cast<std::size_t>(kPanoColumns) * radius * 3)};
    reference::RemapFrame(flipped.data(), out.corrected.data(), lens.data(), w, h);
    std::vector<MapEntry> pano(static_cast<std::size_t>(kPanoColumns) * radius);
    // The panorama map takes only the one radius; radiusV reaches the panorama through the
    // corrected image alone.
    reference::BuildPanoMap(c.circle.centreRow, c.circle.centreCol, radius, w, h, pano.data());
    reference::UnwrapPanorama(out.corrected.data(), out.pano.data(), pano.data(), w, h, radius);
    return out;
}

// Centred, off-centre, unequal radii, a circle past the frame's corner, no
// radius at all, the smallest frame, and odd widths whose rows end
// mid-group for the wide paths.
const ChainCase kChainCases[] = {
    {64, 48, {24, 32, 22, 22}},     {333, 211, {100, 170, 90, 84}},  {640, 480, {240, 320, 230, 230}},
    {97, 131, {-20, 150, 120, 125}}, {50, 40, {20, 25, 0, 0}},         {5, 5, {2, 2, 2, 2}},
    {1001, 7, {3, 500, 4, 3}},        {1280, 1024, {512, 640, 480, 470}},
};

TEST(FisheyePipeline, GivesThePlainFlipRemapAndUnwrap) {
    std::mt19937 rng(131);
    for (const ChainCase& c : kChainCases) {
        const std::vector<uint8_t> host = test::RandomImage(c.width, c.height, rng);
        FisheyePipeline pipeline;
        ASSERT_TRUE(pipeline.Configure(c.circle, c.width, c.height));
        // Filled with 1 where PlainChain starts from 0, so a byte that neither side writes makes
        // the comparison fail.
        Chain out{std::vector<uint8_t>(host.size(), 1),
                  std::vector<uint8_t>(static_cast<std::size_t>(kPanoColumns) * pipeline.Radius() * 3, 1)};
        pipeline.Process(host.data(), out.corrected.data(), out.pano.data());
        const Chain plain = PlainChain(host, c);
        EXPECT_EQ(out.corrected, plain.corrected) << c.width << "x" << c.height;
        // Vectors of different sizes are unequal, so this also requires Radius() to be the
        // circle's radius, which sized the plain panorama.
        EXPECT_EQ(out.pano, plain.pano) << c.width << "x" << c.height;
    }
}

TEST(FisheyePipeline, RandomCirclesGiveThePlainChain) {
    std::mt19937 rng(137);
    for (int trial = 0; trial < 30; ++trial) {
        // Sides start at 5 because Configure has to refuse a side of 4, as the last test checks.
        const int width = std::uniform_int_distribution<int>(5, 300)(rng);
        const int height = std::uniform_int_distribution<int>(5, 300)(rng);
        Circle circle = test::RandomCircle(width, height, rng);
        // A drawn circle may not fit its frame; such a trial is dropped, so fewer than 30 may run.
        if (!CircleFitsFrame(circle, width, height)) continue;
        const ChainCase c{width, height, circle};
        const std::vector<uint8_t> host = test::RandomImage(width, height, rng);
        FisheyePipeline pipeline;
        ASSERT_TRUE(pipeline.Configure(circle, width, height));
        Chain out{std::vector<uint8_t>(host.size()), std::vector<uint8_t>(static_cast<std::size_t>(kPanoColumns) * circle.radius * 3)};
        pipeline.Process(host.data(), out.corrected.data(), out.pano.data());
        const Chain plain = PlainChain(host, c);
        ASSERT_EQ(out.corrected, plain.corrected) << "trial " << trial;
        ASSERT_EQ(out.pano, plain.pano) << "trial " << trial;
    }
}

// Correcting only the circle's square leaves every pixel outside it as it
// was and gives the same panorama and the same views as the whole frame.
TEST(FisheyePipeline, TheCircleSquareGivesWhatThePanoramaAndTheViewsRead) {
    std::mt19937 rng(139);
    std::vector<ChainCase> cases(std::begin(kChainCases), std::end(kChainCases));
    // The 8 fixed cases are filled up to 40 with random circles that fit, so 32 are added however
    // many draws are rejected.
    while (cases.size() < 40) {
        const int width = std::uniform_int_distribution<int>(5, 300)(rng);
        const int height = std::uniform_int_distribution<int>(5, 300)(rng);
        const Circle circle = test::RandomCircle(width, height, rng);
        if (CircleFitsFrame(circle, width, height))
            cases.push_back({width, height, circle});
    }
    // The square's corrected image starts at this value, which tells the pixels that Process must
    // leave alone from those it may write.
    constexpr uint8_t kUntouched = 77;
    for (const ChainCase& c : cases) {
        const Circle& k = c.circle;
        const std::vector<uint8_t> host = test::RandomImage(c.width, c.height, rng);
        FisheyePipeline pipeline;
        ASSERT_TRUE(pipeline.Configure(k, c.width, c.height));
        const std::size_t panoBytes = static_cast<std::size_t>(kPanoColumns) * pipeline.Radius() * 3;
        Chain whole{std::vector<uint8_t>(host.size()), std::vector<uint8_t>(panoBytes)};
        Chain square{std::vector<uint8_t>(host.size(), kUntouched), std::vector<uint8_t>(panoBytes)};
        pipeline.Process(host.data(), whole.corrected.data(), whole.pano.data());
        // The pipeline is not configured again, so only the coverage and the output buffers change
        // between the two calls.
        pipeline.Process(host.data(), square.corrected.data(), square.pano.data(),
                         FisheyePipeline::Coverage::kCircleSquare);
        const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height) + " R " +
                                  std::to_string(k.radius) + " at " + std::to_string(k.centreRow) + "," +
                                  std::to_string(k.centreCol);
        ASSERT_EQ(square.pano, whole.pano) << where;
        const int R = pipeline.Radius();
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // The square may reach one pixel beyond the radius on each side. For centre (24,
                // 32) and R 22 that is rows 1 to 47 and columns 9 to 55, so row 0 must stay
                // untouched.
                const bool inside = std::abs(y - k.centreRow) <= R + 1 && std::abs(x - k.centreCol) <= R + 1;
                const std::size_t at = (static_cast<std::size_t>(y) * c.width + x) * 3;
                if (!inside) {
                    ASSERT_EQ(square.corrected[at], kUntouched) << where << " pixel " << y << "," << x;
                }
            }
        constexpr int kWidth = 320, kHeight = 480;
        std::vector<uint8_t> fromWhole(kWidth * kHeight * 3), fromSquare(fromWhole.size());
        for (const float angle : {0.3f, 1.7f, 3.1f, 4.6f})
            for (const int radial : {-650, -231, 0, 100}) {
                const ViewWindow window = ViewWindowForCircle(k.centreRow, k.centreCol, k.radius, angle, radial);
                SampleViewWindow(fromWhole.data(), whole.corrected.data(), c.width, c.height, window, kWidth, 0,
                                 kHeight);
                // Outside the square this source still holds 77, so a view that read there would
                // in general differ from the one sampled from the whole frame.
                SampleViewWindow(fromSquare.data(), square.corrected.data(), c.width, c.height, window, kWidth, 0,
                                 kHeight);
                ASSERT_EQ(fromSquare, fromWhole) << where << " angle " << angle << " radial " << radial;
            }
    }
}

// Circles the maps cannot take and frames too small for a neighbourhood
// leave the pipeline unconfigured, and processing then writes nothing.
TEST(FisheyePipeline, RefusesCirclesAndFramesItCannotTake) {
    // In order: a width of 4, a height of 4, a negative radius, a radius one above twice the width
    // of 64, a centre row at twice the height of 48, and a centre column one more than a full
    // width left of the frame.
    const struct {
        int width, height, row, col, radius, radiusV;
    } cases[] = {{4, 40, 20, 2, 2, 2},       {40, 4, 2, 20, 2, 2},         {64, 48, 24, 32, -1, 10},
                 {64, 48, 24, 32, 129, 129}, {64, 48, 96, 32, 10, 10},      {64, 48, 24, -65, 10, 10}};
    for (const auto& c : cases) {
        FisheyePipeline pipeline;
        // A good configuration comes first, so the refusal must also discard it and not merely
        // fail to set a new one.
        ASSERT_TRUE(pipeline.Configure({24, 32, 20, 20}, 64, 48));
        EXPECT_FALSE(pipeline.Configure({c.row, c.col, c.radius, c.radiusV}, c.width, c.height))
            << c.width << "x" << c.height << " (" << c.row << ", " << c.col << ") " << c.radius;
        EXPECT_FALSE(pipeline.Configured());
        // Sized for the 64 x 48 frame accepted first, not for the refused one, so a pipeline that
        // kept the old configuration would have a full frame to work on and would disturb the 7s.
        std::vector<uint8_t> host(64 * 48 * 3, 9), corrected(host.size(), 7);
        pipeline.Process(host.data(), corrected.data(), nullptr);
        EXPECT_EQ(corrected, std::vector<uint8_t>(host.size(), 7));
    }
}

}  // namespace
}  // namespace zub
