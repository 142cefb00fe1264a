#include <zubfisheye/engine.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Frame content by pixel: the three bytes before noise.
using Painter = std::function<void(int row, int col, int* rgb)>;

// A top-down frame painted pixel by pixel, plus uniform noise of the given
// amplitude on every byte.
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

// A fisheye-like picture on black: hue sectors near the rim, dark checker
// patches nearer the centre.
Painter Disc(double row, double col, double radius) {
    return [=](int y, int x, int* rgb) {
        const double dist = std::hypot(y - row, x - col);
        if (dist > radius) return;
        const double angle = std::atan2(y - row, x - col);
        const bool darkPatch = dist < radius * 0.6 && (x / 24 + y / 24) % 2 == 0;
        for (int c = 0; c < 3; ++c)
            rgb[c] = darkPatch ? 40 : 140 + static_cast<int>(100 * std::sin(angle * 3 + c * 2.1));
    };
}

struct CircleCase {
    const char* name;
    int width;
    int height;
    double row;
    double col;
    double radius;
    int noise;
};

class DetectCircleFinds : public testing::TestWithParam<CircleCase> {};

TEST_P(DetectCircleFinds, CentreAndRadiusWithinTwoPixels) {
    const CircleCase& c = GetParam();
    const std::vector<uint8_t> image = Paint(c.width, c.height, c.noise, Disc(c.row, c.col, c.radius));
    zub::DetectedCircle circle{};
    ASSERT_TRUE(zub::DetectCircle(image.data(), c.width, c.height, &circle));
    EXPECT_NEAR(circle.centreRow, c.row, 2);
    EXPECT_NEAR(circle.centreCol, c.col, 2);
    EXPECT_NEAR(circle.radius, c.radius, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Discs, DetectCircleFinds,
    testing::Values(CircleCase{"Centred640", 640, 480, 240, 320, 230, 0},
                    CircleCase{"Centred640Noisy", 640, 480, 240.5, 320.5, 230, 30},
                    CircleCase{"OffCentre640", 640, 480, 200, 260, 150, 20},
                    CircleCase{"CutTopBottom640", 640, 480, 240, 320, 300, 20},
                    CircleCase{"CutAllEdges640", 640, 480, 240, 320, 360, 20},
                    CircleCase{"CutRightBottom640", 640, 480, 300, 450, 260, 20},
                    CircleCase{"Centred1280", 1280, 1024, 512, 640, 500, 25},
                    CircleCase{"CutAllEdges1280", 1280, 1024, 512, 640, 620, 25},
                    CircleCase{"CutRight1280", 1280, 1024, 400, 900, 450, 40},
                    CircleCase{"Inscribed2880", 2880, 2880, 1440, 1440, 1400, 25},
                    CircleCase{"CutAllEdges2880", 2880, 2880, 1440, 1440, 1600, 25},
                    CircleCase{"CutTopRight2880", 2880, 2880, 1200, 1700, 1300, 25}),
    [](const testing::TestParamInfo<CircleCase>& info) { return std::string(info.param.name); });

struct NoCircleCase {
    const char* name;
    Painter paint;
};

class DetectCircleRefuses : public testing::TestWithParam<NoCircleCase> {};

TEST_P(DetectCircleRefuses, ReturnsFalseAndLeavesTheResult) {
    const std::vector<uint8_t> image = Paint(640, 480, 10, GetParam().paint);
    zub::DetectedCircle circle{11, 22, 33};
    EXPECT_FALSE(zub::DetectCircle(image.data(), 640, 480, &circle));
    EXPECT_EQ(circle.centreRow, 11);
    EXPECT_EQ(circle.centreCol, 22);
    EXPECT_EQ(circle.radius, 33);
}

void Fill(int* rgb, int v) { rgb[0] = rgb[1] = rgb[2] = v; }

INSTANTIATE_TEST_SUITE_P(
    Frames, DetectCircleRefuses,
    testing::Values(NoCircleCase{"UniformGrey", [](int, int, int* rgb) { Fill(rgb, 128); }},
                    NoCircleCase{"NoiseOnly", [](int, int, int* rgb) { Fill(rgb, 0); }},
                    NoCircleCase{"NoDarkSurround",
                                 [](int y, int x, int* rgb) { Fill(rgb, (x / 40 + y / 40) % 2 ? 220 : 30); }},
                    NoCircleCase{"DiscCoversFrame",
                                 [](int y, int x, int* rgb) { Fill(rgb, std::hypot(y - 240, x - 320) <= 420 ? 200 : 0); }},
                    NoCircleCase{"TooFewBoundaryPoints",
                                 [](int y, int x, int* rgb) { Fill(rgb, std::hypot(y - 240, x - 320) <= 4 ? 200 : 0); }},
                    NoCircleCase{"Square",
                                 [](int y, int x, int* rgb) {
                                     Fill(rgb, std::abs(y - 240) < 150 && std::abs(x - 320) < 150 ? 200 : 0);
                                 }},
                    NoCircleCase{"Ellipse",
                                 [](int y, int x, int* rgb) {
                                     Fill(rgb, std::hypot((y - 240) * 1.6, x - 320) <= 300 ? 200 : 0);
                                 }},
                    NoCircleCase{"TwoDiscs",
                                 [](int y, int x, int* rgb) {
                                     Fill(rgb, std::hypot(y - 240, x - 170) <= 140 || std::hypot(y - 240, x - 470) <= 140
                                                   ? 200
                                                   : 0);
                                 }},
                    NoCircleCase{"Step", [](int, int x, int* rgb) { Fill(rgb, x < 300 ? 0 : 200); }}),
    [](const testing::TestParamInfo<NoCircleCase>& info) { return std::string(info.param.name); });

TEST(DetectCircle, RefusesFramesTooSmallToHoldACircle) {
    const std::vector<uint8_t> image = Paint(16, 16, 0, Disc(8, 8, 6));
    zub::DetectedCircle circle{};
    EXPECT_FALSE(zub::DetectCircle(image.data(), 16, 16, &circle));
    EXPECT_FALSE(zub::DetectCircle(nullptr, 640, 480, &circle));
}

}  // namespace
