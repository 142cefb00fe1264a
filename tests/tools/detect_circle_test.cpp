#include <gtest/gtest.h>
#include <synthcam/synthetic_camera.h>
#include <zubfisheye/engine.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// The three bytes of a pixel, before noise.
using Painter = std::function<void(int row, int col, int* rgb)>;

// A top-down frame painted pixel by pixel, plus uniform noise of the given
// amplitude on every byte: frames that hold no fisheye circle.
std::vector<uint8_t> Paint(int width, int height, int noise, const Painter& paint) {
    std::vector<uint8_t> image(static_cast<std::size_t>(width) * height * 3);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> jitter(-noise, noise);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int rgb[3] = {0, 0, 0};
            paint(y, x, rgb);
            uint8_t* p = &image[(static_cast<std::size_t>(y) * width + x) * 3];
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::clamp(rgb[c] + jitter(random), 0, 255));
        }
    }
    return image;
}

// Frame `index` of the synthetic camera with its circle at (row, col).
std::vector<uint8_t> CameraFrame(int width, int height, int row, int col, int radius, int noise, int index) {
    return zub::synth::SyntheticCamera({width, height, row, col, radius, noise}).RgbFrame(index);
}

void ExpectCircleWithinTwoPixels(const std::vector<uint8_t>& image, int width, int height, int row, int col,
                                 int radius) {
    zub::Circle circle{};
    ASSERT_TRUE(zub::DetectCircle(image.data(), width, height, &circle));
    EXPECT_NEAR(circle.centreRow, row, 2);
    EXPECT_NEAR(circle.centreCol, col, 2);
    EXPECT_NEAR(circle.radius, radius, 2);
    EXPECT_EQ(circle.radiusV, circle.radius);
}

struct CircleCase {
    const char* name;
    int width;
    int height;
    int row;
    int col;
    int radius;
    int noise;
    int frameIndex;
};

void PrintTo(const CircleCase& c, std::ostream* out) { *out << c.name; }

class DetectCircleFinds : public testing::TestWithParam<CircleCase> {};

TEST_P(DetectCircleFinds, CentreAndRadiusWithinTwoPixels) {
    const CircleCase& c = GetParam();
    ExpectCircleWithinTwoPixels(CameraFrame(c.width, c.height, c.row, c.col, c.radius, c.noise, c.frameIndex), c.width,
                                c.height, c.row, c.col, c.radius);
}

INSTANTIATE_TEST_SUITE_P(SyntheticCamera, DetectCircleFinds,
                         testing::Values(CircleCase{"Centred640", 640, 480, 240, 320, 230, 0, 0},
                                         CircleCase{"Centred640Noisy", 640, 480, 240, 320, 230, 40, 0},
                                         CircleCase{"OffCentre640", 640, 480, 200, 260, 150, 20, 7},
                                         CircleCase{"CutTopBottom640", 640, 480, 240, 320, 290, 20, 0},
                                         CircleCase{"CutAllEdges640", 640, 480, 240, 320, 360, 20, 0},
                                         CircleCase{"CutRightBottom640", 640, 480, 300, 450, 260, 30, 40},
                                         CircleCase{"CameraDefault1280", 1280, 1024, 485, 597, 500, 0, 0},
                                         CircleCase{"CameraDefault1280Noisy", 1280, 1024, 485, 597, 500, 40, 90},
                                         CircleCase{"CutAllEdges1280", 1280, 1024, 512, 640, 700, 25, 0},
                                         CircleCase{"CutRight1280", 1280, 1024, 400, 900, 450, 30, 0},
                                         CircleCase{"Inscribed2880", 2880, 2880, 1440, 1440, 1400, 25, 0},
                                         CircleCase{"CutAllEdges2880", 2880, 2880, 1440, 1440, 1700, 25, 0},
                                         CircleCase{"CutTopLeft2880", 2880, 2880, 1100, 1000, 1300, 30, 20}),
                         [](const testing::TestParamInfo<CircleCase>& info) { return std::string(info.param.name); });

struct HaloCase {
    const char* name;
    int width;
    int height;
    int row;
    int col;
    int radius;
    int gap;      // dark pixels between the picture and the glowing rim
    int glow;     // width of the rim, pixels
    int peak;     // its brightness at the inside
    bool uneven;  // brighter and wider on one side, as lit from there
};

void PrintTo(const HaloCase& c, std::ostream* out) { *out << c.name; }

class DetectCircleInsideAGlowingRim : public testing::TestWithParam<HaloCase> {};

TEST_P(DetectCircleInsideAGlowingRim, FindsThePicturesOwnEdge) {
    const HaloCase& c = GetParam();
    std::vector<uint8_t> image = CameraFrame(c.width, c.height, c.row, c.col, c.radius, 10, 0);
    // A warm glow that fades outward from just outside the picture.
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const double side = c.uneven ? 0.6 + 0.4 * std::cos(std::atan2(y - c.row, x - c.col)) : 1.0;
            const double t = (std::hypot(y - c.row, x - c.col) - c.radius - c.gap) / (c.glow * side);
            if (t < 0 || t > 1) continue;
            uint8_t* p = &image[(static_cast<std::size_t>(y) * c.width + x) * 3];
            const double glow = c.peak * side * (1 - t);
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<uint8_t>(std::min(255.0, p[k] + glow * (k == 2 ? 0.7 : 1.0)));
        }
    }
    ExpectCircleWithinTwoPixels(image, c.width, c.height, c.row, c.col, c.radius);
}

INSTANTIATE_TEST_SUITE_P(Rims, DetectCircleInsideAGlowingRim,
                         testing::Values(HaloCase{"Thin640", 640, 480, 240, 320, 200, 3, 10, 230, false},
                                         HaloCase{"Wide640", 640, 480, 240, 320, 200, 4, 40, 250, false},
                                         HaloCase{"Uneven640", 640, 480, 230, 300, 190, 3, 30, 255, true},
                                         HaloCase{"CutTopBottom640", 640, 480, 240, 320, 225, 3, 20, 240, false},
                                         HaloCase{"CameraDefault1280", 1280, 1024, 485, 597, 500, 6, 35, 255, true}),
                         [](const testing::TestParamInfo<HaloCase>& info) { return std::string(info.param.name); });

struct NoCircleCase {
    const char* name;
    Painter paint;
};

void PrintTo(const NoCircleCase& c, std::ostream* out) { *out << c.name; }

class DetectCircleRefuses : public testing::TestWithParam<NoCircleCase> {};

TEST_P(DetectCircleRefuses, ReturnsFalseAndLeavesTheResult) {
    const std::vector<uint8_t> image = Paint(640, 480, 10, GetParam().paint);
    zub::Circle circle{11, 22, 33, 44};
    EXPECT_FALSE(zub::DetectCircle(image.data(), 640, 480, &circle));
    EXPECT_EQ(circle, (zub::Circle{11, 22, 33, 44}));
}

void Fill(int* rgb, int v) { rgb[0] = rgb[1] = rgb[2] = v; }

INSTANTIATE_TEST_SUITE_P(
    Frames, DetectCircleRefuses,
    testing::Values(
        NoCircleCase{"UniformGrey", [](int, int, int* rgb) { Fill(rgb, 128); }},
        NoCircleCase{"NoiseOnly", [](int, int, int* rgb) { Fill(rgb, 0); }},
        NoCircleCase{"NoDarkSurround", [](int y, int x, int* rgb) { Fill(rgb, (x / 40 + y / 40) % 2 ? 220 : 30); }},
        NoCircleCase{"DiscCoversFrame",
                     [](int y, int x, int* rgb) { Fill(rgb, std::hypot(y - 240, x - 320) <= 420 ? 200 : 0); }},
        NoCircleCase{"TooFewBoundaryPoints",
                     [](int y, int x, int* rgb) { Fill(rgb, std::hypot(y - 240, x - 320) <= 4 ? 200 : 0); }},
        NoCircleCase{
            "Square",
            [](int y, int x, int* rgb) { Fill(rgb, std::abs(y - 240) < 150 && std::abs(x - 320) < 150 ? 200 : 0); }},
        NoCircleCase{"Ellipse",
                     [](int y, int x, int* rgb) { Fill(rgb, std::hypot((y - 240) * 1.6, x - 320) <= 300 ? 200 : 0); }},
        NoCircleCase{"TwoDiscs",
                     [](int y, int x, int* rgb) {
                         Fill(rgb,
                              std::hypot(y - 240, x - 170) <= 140 || std::hypot(y - 240, x - 470) <= 140 ? 200 : 0);
                     }},
        NoCircleCase{"Step", [](int, int x, int* rgb) { Fill(rgb, x < 300 ? 0 : 200); }}),
    [](const testing::TestParamInfo<NoCircleCase>& info) { return std::string(info.param.name); });

TEST(DetectCircle, RefusesFramesTooSmallToHoldACircle) {
    const std::vector<uint8_t> image =
        Paint(16, 16, 0, [](int y, int x, int* rgb) { Fill(rgb, std::hypot(y - 8, x - 8) <= 6 ? 200 : 0); });
    zub::Circle circle{};
    EXPECT_FALSE(zub::DetectCircle(image.data(), 16, 16, &circle));
    EXPECT_FALSE(zub::DetectCircle(nullptr, 640, 480, &circle));
}

}  // namespace
