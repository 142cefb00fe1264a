/*
 * Checks the bilinear scaling in its several forms: ResizeBilinear, the two-pass version on each
 * processor path, the flipped bitmap version and the zoom crop. Positions are fixed-point numbers
 * with ten fraction bits, advanced by a whole step per output pixel. ResizeBilinear is held to a
 * formula with given steps, to values worked out by hand and to the plain loop in reference.h. The
 * bitmap and zoom tests then take ResizeBilinear's output as their expected result, so when it
 * fails, look at its own tests first.
 */
#include <gtest/gtest.h>
#include <zubfisheye/engine.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "engine_test_util.h"
#include "kernels.h"
#include "reference.h"
#include "two_pass_resize.h"

namespace zub {
namespace {

std::vector<uint8_t> Resize(const std::vector<uint8_t>& src, int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    std::vector<uint8_t> dst(static_cast<std::size_t>(dstWidth) * dstHeight * 3, 0);
    ResizeBilinear(dst.data(), src.data(), srcWidth, srcHeight, dstWidth, dstHeight);
    return dst;
}

// The scaling written out with given steps: what ResizeBilinear must produce
// when its steps are the expected ones.
std::vector<uint8_t> ResizeAtSteps(const std::vector<uint8_t>& src, int srcWidth, int srcHeight, int dstWidth,
                                   int dstHeight, int stepX, int stepY) {
    std::vector<uint8_t> dst;
    for (int y = 0; y < dstHeight; ++y) {
        // The blend reads row yi + 1 too, so yi stops at srcHeight - 2. The source therefore needs
        // at least two rows, and likewise two columns, or the limits of the clamp would cross.
        const int yi = std::clamp((y * stepY) >> 10, 0, srcHeight - 2);
        // Measured from the clamped row, not masked to ten bits, so it reaches 1024 or more once
        // the position passes the second to last row.
        const int fy = y * stepY - yi * 1024;
        for (int x = 0; x < dstWidth; ++x) {
            const int xi = std::clamp((x * stepX) >> 10, 0, srcWidth - 2);
            const int fx = x * stepX - xi * 1024;
            for (int c = 0; c < 3; ++c) {
                const auto q = [&](int r, int k) { return static_cast<int>(src[(r * srcWidth + k) * 3 + c]); };
                // Each direction's weights add up to 1024, hence the shift by 20. When a fraction
                // exceeds 1024, the weight of the nearer pixel turns negative and v can leave the
                // byte range on either side.
                const int v = ((1024 - fy) * (q(yi, xi) * (1024 - fx) + q(yi, xi + 1) * fx) +
                               (q(yi + 1, xi) * (1024 - fx) + q(yi + 1, xi + 1) * fx) * fy) >>
                              20;
                // The clamp has to come before the narrowing: 375 cast directly to a byte would
                // become 119 instead of 255.
                dst.push_back(static_cast<uint8_t>(std::clamp(v, 0, 255)));
            }
        }
    }
    return dst;
}

struct StepCase {
    int srcWidth, srcHeight, dstWidth, dstHeight;
    // Source distance per output pixel in 1/1024, given as expected data and not computed by the
    // test.
    int stepX, stepY;
};

class ResizeSteps : public testing::TestWithParam<StepCase> {};

TEST_P(ResizeSteps, SampleAtTheExpectedSteps) {
    const StepCase& c = GetParam();
    std::mt19937 rng(31);
    const std::vector<uint8_t> src = test::RandomImage(c.srcWidth, c.srcHeight, rng);
    EXPECT_EQ(Resize(src, c.srcWidth, c.srcHeight, c.dstWidth, c.dstHeight),
              ResizeAtSteps(src, c.srcWidth, c.srcHeight, c.dstWidth, c.dstHeight, c.stepX, c.stepY));
}

// The steps are not always the plain ratio. For 720 to 640 it is 720 * 1024 / 640 = 1152, but 480
// to 240 expects 2049 where the ratio is 2048, and 240 to 180 expects 1366 where it is 1365.33.
// Replacing these numbers by a formula could hide a change of rounding.
INSTANTIATE_TEST_SUITE_P(Ratios, ResizeSteps,
                         testing::Values(StepCase{720, 240, 640, 180, 1152, 1366},  // 720 -> 640, 240 -> 180
                                         StepCase{360, 40, 640, 320, 576, 128},     // 360 -> 640, 40 -> 320
                                         StepCase{360, 44, 640, 240, 576, 187},     // 44 -> 240
                                         StepCase{320, 480, 320, 240, 1024, 2049},  // 480 -> 240
                                         StepCase{21, 17, 21, 17, 1024, 1024}));

TEST(ResizeBilinear, CopiesExactlyAtEqualSizes) {
    std::mt19937 rng(37);
    const std::vector<uint8_t> src = test::RandomImage(33, 19, rng);
    // The last column is the special case: column 32 is taken from column 31 with fraction 1024,
    // which puts the whole weight on column 32. The last row works the same way.
    EXPECT_EQ(Resize(src, 33, 19, 33, 19), src);
}

// Halving 480 rows: output row y blends rows 2y and 2y + 1 at weight y / 1024.
TEST(ResizeBilinear, HalvesRowsWithAGrowingWeightOnTheSecond) {
    std::vector<uint8_t> src(4 * 480 * 3);
    for (int r = 0; r < 480; ++r) std::fill_n(&src[r * 4 * 3], 12, static_cast<uint8_t>(r % 2 ? 255 : 0));
    const std::vector<uint8_t> dst = Resize(src, 4, 480, 4, 240);
    // The row step is 2049, so row y lies at 2y + y / 1024. Row 239 blends rows 478 and 479 and
    // gives 255 * 239 / 1024 = 59.5, floored to 59.
    for (int y = 0; y < 240; ++y) ASSERT_EQ(dst[y * 4 * 3], 255 * y / 1024) << y;
}

// Past the last source column the fraction exceeds 1024 and the blend
// extrapolates; the result is held to 0..255.
TEST(ResizeBilinear, ClampsTheExtrapolationAtTheFarEdge) {
    const struct {
        uint8_t before, last;
        uint8_t expected;
    } cases[] = {{0, 200, 255}, {200, 0, 0}, {100, 110, 118}};
    // With fraction 1920 the blend is before + (last - before) * 1.875. From 0 to 200 that is 375,
    // held to 255; from 200 to 0 it is -175, held to 0; from 100 to 110 it is 118.75, floored to
    // 118.
    for (const auto& c : cases) {
        std::vector<uint8_t> src(40 * 2 * 3, 50);
        for (int r = 0; r < 2; ++r) {
            std::fill_n(&src[(r * 40 + 38) * 3], 3, c.before);
            std::fill_n(&src[(r * 40 + 39) * 3], 3, c.last);
        }
        // Output column 319 is at 319 * 128 / 1024 = 39.875: fraction 1920 from column 38.
        const std::vector<uint8_t> dst = Resize(src, 40, 2, 320, 2);
        EXPECT_EQ(dst[319 * 3], c.expected) << int(c.before) << " -> " << int(c.last);
    }
}

TEST(ResizeBilinear, MatchesThePlainLoop) {
    std::mt19937 rng(43);
    // Sources start at 2 because the blend needs two rows and two columns; the output may be a
    // single pixel.
    std::uniform_int_distribution<int> size(2, 90);
    for (int trial = 0; trial < 150; ++trial) {
        const int sw = size(rng), sh = size(rng);
        const int dw = std::uniform_int_distribution<int>(1, 200)(rng),
                  dh = std::uniform_int_distribution<int>(1, 150)(rng);
        const std::vector<uint8_t> src = test::RandomImage(sw, sh, rng);
        std::vector<uint8_t> plain(static_cast<std::size_t>(dw) * dh * 3, 0);
        reference::ResizeBilinear(plain.data(), src.data(), sw, sh, dw, dh);
        ASSERT_EQ(Resize(src, sw, sh, dw, dh), plain) << sw << "x" << sh << " -> " << dw << "x" << dh;
    }
    const std::vector<uint8_t> pano = test::RandomImage(720, 500, rng);
    std::vector<uint8_t> plain(1280 * 360 * 3, 0);
    reference::ResizeBilinear(plain.data(), pano.data(), 720, 500, 1280, 360);
    ASSERT_EQ(Resize(pano, 720, 500, 1280, 360), plain);
}

// Column step 1024 with no more output than source columns: equal sizes,
// equal widths at any height (down to two source rows, far extrapolated),
// and wide images whose near-equal widths round to the same step.
TEST(ResizeBilinear, MatchesThePlainLoopWhereColumnsFallOnSourceColumns) {
    std::mt19937 rng(47);
    const struct {
        int srcWidth, srcHeight, dstWidth, dstHeight;
    } fixed[] = {{320, 480, 320, 240}, {320, 240, 320, 240}, {7, 2, 7, 150}, {3001, 3, 3000, 5}, {3000, 3, 3001, 5}};
    std::vector<std::array<int, 4>> sizes;
    for (const auto& f : fixed) sizes.push_back({f.srcWidth, f.srcHeight, f.dstWidth, f.dstHeight});
    std::uniform_int_distribution<int> size(2, 120);
    for (int trial = 0; trial < 100; ++trial) {
        const int w = size(rng), h = size(rng);
        // Every third trial keeps the height as well, which makes it a plain copy; the others
        // scale the rows only.
        sizes.push_back({w, h, w, trial % 3 ? size(rng) : h});
    }
    for (const auto& [sw, sh, dw, dh] : sizes) {
        const std::vector<uint8_t> src = test::RandomImage(sw, sh, rng);
        std::vector<uint8_t> plain(static_cast<std::size_t>(dw) * dh * 3, 0);
        reference::ResizeBilinear(plain.data(), src.data(), sw, sh, dw, dh);
        ASSERT_EQ(Resize(src, sw, sh, dw, dh), plain) << sw << "x" << sh << " -> " << dw << "x" << dh;
    }
}

// The two passes on every path, for the view sizes the zoom makes and for
// random sizes, reading windows of wider images as the zoom crop does; the
// narrowest sources leave no room for the wide loads.
TEST(ResizeTwoPass, EveryPathMatchesThePlainLoop) {
    std::mt19937 rng(101);
    std::vector<std::array<int, 4>> sizes = {
        {320, 240, 352, 284}, {310, 233, 352, 284}, {40, 44, 640, 480}, {2, 2, 200, 150}, {5, 3, 9, 11}};
    std::uniform_int_distribution<int> size(2, 100);
    for (int trial = 0; trial < 80; ++trial) sizes.push_back({size(rng), size(rng), size(rng) * 2, size(rng) * 2});
    for (const auto& [sw, sh, dw, dh] : sizes) {
        // The stride counts pixels, not bytes, and up to six pixels of the wider image follow each
        // row of the window.
        const int stride = sw + std::uniform_int_distribution<int>(0, 6)(rng);
        std::vector<uint8_t> image = test::RandomImage(stride, sh, rng);
        std::vector<uint8_t> window;
        for (int r = 0; r < sh; ++r) window.insert(window.end(), &image[r * stride * 3], &image[(r * stride + sw) * 3]);
        // Only the window itself is readable past its last row.
        image.resize(((sh - 1) * static_cast<std::size_t>(stride) + sw) * 3);
        std::vector<uint8_t> plain(static_cast<std::size_t>(dw) * dh * 3, 0);
        // The plain loop takes no stride, so it gets the window as a packed copy, while
        // ResizeTwoPass reads it in place.
        reference::ResizeBilinear(plain.data(), window.data(), sw, sh, dw, dh);
        for (const CpuLevel path : test::CpuLevelsFrom()) {
            std::vector<uint8_t> dst(plain.size(), 0);
            ResizeTwoPass(KernelsFor(path), dst.data(), image.data(), stride, sw, sh, dw, dh, 0, dh);
            ASSERT_EQ(dst, plain) << "path " << static_cast<int>(path) << ", " << sw << "x" << sh << " (stride "
                                  << stride << ") -> " << dw << "x" << dh;
        }
    }
}

// The bitmap is the scaled image turned by FlipFrame, on the sampled, the
// row-blended and the two-pass path alike.
TEST(ResizeBilinearToBitmap, IsTheFlippedScaledImage) {
    std::mt19937 rng(53);
    std::vector<std::array<int, 4>> sizes = {{360, 462, 1300, 419}, {360, 462, 1300, 530}, {320, 480, 320, 240},
                                             {7, 2, 7, 150},        {2, 2, 1, 1},          {720, 500, 640, 211}};
    std::uniform_int_distribution<int> size(2, 120);
    for (int trial = 0; trial < 120; ++trial) {
        const int sw = size(rng), sh = size(rng);
        // Every fourth trial keeps the source width, so that its columns fall on source columns
        // and only the rows are blended.
        sizes.push_back({sw, sh, trial % 4 ? size(rng) * 2 : sw, size(rng) * 2});
    }
    for (const auto& [sw, sh, dw, dh] : sizes) {
        const std::vector<uint8_t> src = test::RandomImage(sw, sh, rng);
        std::vector<uint8_t> expected(static_cast<std::size_t>(dw) * dh * 3);
        // The temporary image from Resize lives until the end of this statement, so its pointer
        // stays valid during the flip.
        FlipFrame(Resize(src, sw, sh, dw, dh).data(), expected.data(), dw, dh, true);
        std::vector<uint8_t> bitmap(expected.size(), 0);
        ResizeBilinearToBitmap(bitmap.data(), src.data(), sw, sh, dw, dh);
        ASSERT_EQ(bitmap, expected) << sw << "x" << sh << " -> " << dw << "x" << dh;
    }
}

struct ZoomCase {
    int zoom;
    // The window inside the 320 x 240 image. In the cases below each zoom step takes 10 columns
    // and 7 rows away, and the offsets are half the rest, floored: zoom 7 gives 250 x 191 at (320
    // - 250) / 2 = 35 and (240 - 191) / 2 = 24.
    int cropWidth, cropHeight, left, top;
};

class ZoomCropWindow : public testing::TestWithParam<ZoomCase> {};

// ZoomCrop is ResizeBilinear of its crop window.
TEST_P(ZoomCropWindow, ScalesTheCentredCrop) {
    const ZoomCase& c = GetParam();
    std::mt19937 rng(41);
    const std::vector<uint8_t> cut = test::RandomImage(320, 240, rng);
    // Packed copy of the window, since Resize expects rows without a gap between them.
    std::vector<uint8_t> crop;
    for (int r = c.top; r < c.top + c.cropHeight; ++r) {
        crop.insert(crop.end(), &cut[(r * 320 + c.left) * 3], &cut[(r * 320 + c.left + c.cropWidth) * 3]);
    }
    // Views of the image's own size, of twice that size and of a smaller one, so the same crop is
    // both enlarged and reduced.
    for (const auto& [width, height] : {std::pair{320, 240}, std::pair{640, 480}, std::pair{124, 92}}) {
        std::vector<uint8_t> view(static_cast<std::size_t>(width) * height * 3, 0);
        ZoomCrop(view.data(), cut.data(), c.zoom, width, height);
        EXPECT_EQ(view, Resize(crop, c.cropWidth, c.cropHeight, width, height)) << width << "x" << height;
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, ZoomCropWindow,
                         testing::Values(ZoomCase{0, 320, 240, 0, 0}, ZoomCase{1, 310, 233, 5, 3},
                                         ZoomCase{7, 250, 191, 35, 24}, ZoomCase{28, 40, 44, 140, 98}));

}  // namespace
}  // namespace zub
