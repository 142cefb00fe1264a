/*
 * Feeds generated frames to the circle detectors and compares the answer with the geometry the
 * frame was built from. Frames with a circle come from the synthetic camera, whose parameters
 * serve both as input and as expected result; the halo cases then add a glow to such a frame by
 * hand. Frames without a circle come from painter lambdas that Paint runs over a fixed 640 by 480
 * image with seeded noise. Tables of named cases drive three parameterised suites, and single
 * tests cover the host's frame layout, tiny frames and a null image.
 */
#include <gtest/gtest.h>
#include <host_circle/host_frame_circle.h>
#include <synthcam/synthetic_camera.h>
#include <zubfisheye/engine.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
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
    // Rows are packed with no padding, three bytes per pixel. Widening the width first keeps the
    // whole product in size_t.
    std::vector<uint8_t> image(static_cast<std::size_t>(width) * height * 3);
    // The fixed seed restarts the noise on each call, so repeated runs of one build see the same
    // image and a failure can be reproduced.
    std::mt19937 random(7);
    // Both ends are included; an amplitude of 0 yields only zeros and leaves the painted values
    // unchanged.
    std::uniform_int_distribution<int> jitter(-noise, noise);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Black is the default, so a painter may set only the channels it lights, as the text
            // painters below do.
            int rgb[3] = {0, 0, 0};
            paint(y, x, rgb);
            uint8_t* p = &image[(static_cast<std::size_t>(y) * width + x) * 3];
            // Noise is drawn separately for each byte, so a grey pixel gets slightly coloured.
            // Clamping before the cast stops wraparound: 0 with a jitter of -3 stays 0 instead of
            // becoming 253.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::clamp(rgb[c] + jitter(random), 0, 255));
        }
    }
    return image;
}

using zub::synth::CameraParams;
using zub::synth::TextStamp;

// Every circle found lies within this many pixels of the camera's, for the
// centre's row and column and for the radius.
constexpr int kTolerance = 2;

// Frame `index` of the synthetic camera with its circle at (row, col).
std::vector<uint8_t> CameraFrame(int width, int height, int row, int col, int radius, int noise, int index) {
    return zub::synth::SyntheticCamera({width, height, row, col, radius, noise}).RgbFrame(index);
}

// The fatal assertion returns from this helper only, not from the test that called it. Callers
// therefore use it as their last step; anything placed after it would still run when detection
// fails.
void ExpectCircleWithinTolerance(const std::vector<uint8_t>& image, int width, int height, int row, int col,
                                 int radius) {
    zub::Circle circle{};
    ASSERT_TRUE(zub::DetectCircle(image.data(), width, height, &circle));
    EXPECT_NEAR(circle.centreRow, row, kTolerance);
    EXPECT_NEAR(circle.centreCol, col, kTolerance);
    EXPECT_NEAR(circle.radius, radius, kTolerance);
    // The vertical radius must equal the horizontal one exactly, with no tolerance, because the
    // frames hold true circles.
    EXPECT_EQ(circle.radiusV, circle.radius);
}

struct Colour {
    uint8_t red, green, blue;
};
constexpr Colour kRed{230, 20, 20};
constexpr Colour kWhite{255, 255, 255};

// Where a camera burns its text: in a corner of the frame, or a caption
// across the middle of the picture, over the circle and the surround.
enum class Place { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kAcross };

// Places the text by its drawn size, so the position is worked out only after the text and scale
// are fixed. The caller must pass the same frame size as the camera it stamps, or the corner and
// centre positions will not match the frame.
TextStamp Stamp(Place place, int width, int height, int scale, Colour colour) {
    TextStamp stamp{"2024-05-17 08:31:12", 0, 0, scale, colour.red, colour.green, colour.blue};
    // The caption replaces the timestamp before its length is measured below. The bound relies on
    // text being an array, since sizeof a pointer would give the wrong limit.
    if (place == Place::kAcross) std::snprintf(stamp.text, sizeof stamp.text, "NORTH GATE CAM 01");
    const int length = static_cast<int>(std::strlen(stamp.text));
    // Glyphs are one unscaled column apart with no gap after the last, hence the -1; the scale
    // then enlarges glyphs and gaps alike. The 19 characters of the timestamp take 19 glyph widths
    // plus 18 gaps.
    const int textWidth = (length * (zub::synth::kGlyphWidth + 1) - 1) * scale;
    const int textHeight = zub::synth::kGlyphHeight * scale;
    // The margin grows with the frame: 8 pixels at width 640, 16 at 1280, and never below 4.
    const int margin = std::max(4, width / 80);
    const bool left = place == Place::kTopLeft || place == Place::kBottomLeft;
    const bool top = place == Place::kTopLeft || place == Place::kTopRight;
    stamp.col = place == Place::kAcross ? (width - textWidth) / 2 : left ? margin : width - margin - textWidth;
    // The caption's top row lies two thirds down, for example row 640 of 960. Bottom stamps
    // subtract the text height so that the margin is measured from their lower edge.
    stamp.row = place == Place::kAcross ? height * 2 / 3 : top ? margin : height - margin - textHeight;
    return stamp;
}

// A camera of the given geometry with a glowing rim (width 0 for none) and up
// to three stamps.
CameraParams Camera(int width, int height, int row, int col, int radius, int noise, int glowWidth = 0, int glowPeak = 0,
                    std::initializer_list<TextStamp> stamps = {}) {
    CameraParams camera{width, height, row, col, radius, noise};
    camera.rimGlowWidth = glowWidth;
    camera.rimGlowPeak = static_cast<uint8_t>(glowPeak);
    // The stamps overwrite the array from its first entry, and entries beyond those given keep
    // their initial state. The copy does not check the count, so the limit of three is the
    // caller's to keep.
    std::copy(stamps.begin(), stamps.end(), camera.stamps.begin());
    return camera;
}

// The name becomes part of the test's name, so it must be unique within its suite and use only
// letters, digits and underscores.
struct CircleCase {
    const char* name;
    CameraParams camera;
    int frameIndex;
};

// GoogleTest finds this overload by argument lookup and prints the name in place of the
// parameter's raw bytes.
void PrintTo(const CircleCase& c, std::ostream* out) { *out << c.name; }

class DetectCircleFinds : public testing::TestWithParam<CircleCase> {};

TEST_P(DetectCircleFinds, CentreAndRadiusWithinTolerance) {
    const CameraParams& p = GetParam().camera;
    ExpectCircleWithinTolerance(zub::synth::SyntheticCamera(p).RgbFrame(GetParam().frameIndex), p.width, p.height,
                                p.centreRow, p.centreCol, p.radius);
}

// Cut cases have a radius larger than the distance from the centre to some frame edge.
// CutTopBottom640 has radius 290 around row 240, so 50 rows are lost above, while its left edge
// still shows at column 30. CutAllEdges640 has radius 360, past all four edges but short of the
// corners, which are 400 away, so only the corners still show the boundary.
INSTANTIATE_TEST_SUITE_P(
    SyntheticCamera, DetectCircleFinds,
    testing::Values(
        CircleCase{"Centred640", Camera(640, 480, 240, 320, 230, 0), 0},
        CircleCase{"Centred640Noisy", Camera(640, 480, 240, 320, 230, 40), 0},
        CircleCase{"OffCentre640", Camera(640, 480, 200, 260, 150, 20), 7},
        CircleCase{"CutTopBottom640", Camera(640, 480, 240, 320, 290, 20), 0},
        CircleCase{"CutAllEdges640", Camera(640, 480, 240, 320, 360, 20), 0},
        CircleCase{"CutRightBottom640", Camera(640, 480, 300, 450, 260, 30), 40},
        CircleCase{"CameraDefault1280", Camera(1280, 1024, 485, 597, 500, 0), 0},
        CircleCase{"CameraDefault1280Noisy", Camera(1280, 1024, 485, 597, 500, 40), 90},
        CircleCase{"CutAllEdges1280", Camera(1280, 1024, 512, 640, 700, 25), 0},
        CircleCase{"CutRight1280", Camera(1280, 1024, 400, 900, 450, 30), 0},
        CircleCase{"Inscribed2880", Camera(2880, 2880, 1440, 1440, 1400, 25), 0},
        CircleCase{"CutAllEdges2880", Camera(2880, 2880, 1440, 1440, 1700, 25), 0},
        CircleCase{"CutTopLeft2880", Camera(2880, 2880, 1100, 1000, 1300, 30), 20},
        // The pole camera: a circle the top and bottom cut, a faint glow around
        // it and a red timestamp in the corner.
        CircleCase{"PoleCamera1280x960",
                   Camera(1280, 960, 480, 640, 515, 8, 40, 90, {Stamp(Place::kTopLeft, 1280, 960, 3, kRed)}), 0},
        CircleCase{"CutTopBottom1280x960", Camera(1280, 960, 480, 640, 515, 10), 0},
        CircleCase{"CutTopBottom1920x1080", Camera(1920, 1080, 540, 960, 600, 10), 0},
        CircleCase{"CutAllSides1920x1080", Camera(1920, 1080, 540, 960, 1000, 20), 0},
        CircleCase{"CutAllSides2048", Camera(2048, 2048, 1024, 1024, 1200, 20), 0},
        CircleCase{"CutTopLeft1280x960", Camera(1280, 960, 400, 480, 520, 15), 5},
        CircleCase{"CutBottomRight1920x1080", Camera(1920, 1080, 700, 1300, 640, 15), 30},
        CircleCase{"Inscribed2048", Camera(2048, 2048, 1024, 1024, 1000, 10), 0},
        // Glows that start at the picture, some reaching the frame edge.
        CircleCase{"Glow640", Camera(640, 480, 240, 320, 200, 10, 30, 120), 0},
        CircleCase{"BrightGlow640", Camera(640, 480, 240, 320, 200, 10, 20, 180), 0},
        CircleCase{"GlowToFrameEdge640", Camera(640, 480, 240, 320, 225, 10, 40, 110), 0},
        CircleCase{"GlowToFrameEdge1920x1080", Camera(1920, 1080, 540, 960, 525, 10, 80, 130), 0},
        CircleCase{"GlowCutTopBottom1280x960", Camera(1280, 960, 480, 640, 515, 10, 60, 150), 0},
        CircleCase{"GlowCutAllSides2048", Camera(2048, 2048, 1024, 1024, 1150, 15, 60, 120), 0},
        // Text in the dark corners and across the picture.
        CircleCase{"RedCorners640",
                   Camera(640, 480, 240, 320, 220, 10, 0, 0,
                          {Stamp(Place::kTopLeft, 640, 480, 2, kRed), Stamp(Place::kBottomRight, 640, 480, 2, kRed)}),
                   0},
        CircleCase{"WhiteCorners1280x960",
                   Camera(1280, 960, 480, 640, 470, 10, 0, 0,
                          {Stamp(Place::kTopLeft, 1280, 960, 3, kWhite), Stamp(Place::kTopRight, 1280, 960, 3, kWhite),
                           Stamp(Place::kBottomLeft, 1280, 960, 3, kWhite)}),
                   0},
        CircleCase{"WhiteAcross1280x960",
                   Camera(1280, 960, 480, 640, 470, 10, 0, 0, {Stamp(Place::kAcross, 1280, 960, 10, kWhite)}), 0},
        CircleCase{"RedAcrossCut1920x1080",
                   Camera(1920, 1080, 540, 960, 620, 10, 0, 0,
                          {Stamp(Place::kAcross, 1920, 1080, 14, kRed), Stamp(Place::kTopLeft, 1920, 1080, 4, kRed)}),
                   0},
        CircleCase{
            "GlowAndText2048",
            Camera(2048, 2048, 1024, 1024, 1000, 20, 50, 120,
                   {Stamp(Place::kTopLeft, 2048, 2048, 5, kWhite), Stamp(Place::kBottomRight, 2048, 2048, 5, kRed),
                    Stamp(Place::kAcross, 2048, 2048, 12, kWhite)}),
            0},
        CircleCase{"GlowAndTextNoisy640",
                   Camera(640, 480, 240, 320, 245, 35, 30, 110,
                          {Stamp(Place::kTopLeft, 640, 480, 2, kRed), Stamp(Place::kAcross, 640, 480, 4, kWhite)}),
                   60}),
    [](const testing::TestParamInfo<CircleCase>& info) { return std::string(info.param.name); });

// The pole camera's frame as the host hands it in, bottom-up and blue first.
TEST(DetectHostFrameCircle, FindsThePoleCamerasCircle) {
    const CameraParams p = Camera(1280, 960, 480, 640, 515, 8, 40, 90, {Stamp(Place::kTopLeft, 1280, 960, 3, kRed)});
    // The temporary frame lives until the end of this full expression, so the pointer stays valid
    // throughout the call.
    const std::optional<zub::Circle> circle =
        zub::host::DetectHostFrameCircle(zub::synth::SyntheticCamera(p).HostFrame(0).data(), p.width, p.height);
    // This must be fatal, because the lines below dereference the optional.
    ASSERT_TRUE(circle.has_value());
    EXPECT_NEAR(circle->centreRow, p.centreRow, kTolerance);
    EXPECT_NEAR(circle->centreCol, p.centreCol, kTolerance);
    EXPECT_NEAR(circle->radius, p.radius, kTolerance);
}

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

// Paints a rim over a plain camera frame and still expects the picture's radius. In Thin640 the
// picture ends at 200 and the rim spans 203 to 213, so locking on to either edge of the rim misses
// by more than the tolerance of 2.
TEST_P(DetectCircleInsideAGlowingRim, FindsThePicturesOwnEdge) {
    const HaloCase& c = GetParam();
    std::vector<uint8_t> image = CameraFrame(c.width, c.height, c.row, c.col, c.radius, 10, 0);
    // A warm glow that fades outward from just outside the picture.
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            // The cosine is 1 to the right of the centre and -1 to the left, so side runs from 1.0
            // down to 0.2 and never makes the divisor below zero. In Uneven640 the rim is 30
            // pixels wide with peak 255 on the right, but 6 wide with peak 51 on the left.
            const double side = c.uneven ? 0.6 + 0.4 * std::cos(std::atan2(y - c.row, x - c.col)) : 1.0;
            // Position across the rim: 0 at its inner edge, 1 at its outer edge. For Thin640, a
            // pixel 208 from the centre gives (208 - 200 - 3) / 10 = 0.5.
            const double t = (std::hypot(y - c.row, x - c.col) - c.radius - c.gap) / (c.glow * side);
            // Skipping these pixels keeps the picture, the dark gap and the surround beyond the
            // rim as the camera drew them.
            if (t < 0 || t > 1) continue;
            uint8_t* p = &image[(static_cast<std::size_t>(y) * c.width + x) * 3];
            const double glow = c.peak * side * (1 - t);
            // The glow is added to the noisy byte already there and capped at 255 before the cast.
            // Blue, the third byte, gets 0.7 of it, which makes the tint warm: halfway across
            // Thin640's rim, red and green gain 115 and blue 80.5.
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<uint8_t>(std::min(255.0, p[k] + glow * (k == 2 ? 0.7 : 1.0)));
        }
    }
    ExpectCircleWithinTolerance(image, c.width, c.height, c.row, c.col, c.radius);
}

// A gap of 0 makes the glow begin at the picture's edge, with no dark ring to separate them. In
// CutTopBottom640 the frame cuts the rim rather than the picture: the picture ends at 225, but the
// rim spans 228 to 248 and the top edge is 240 from the centre.
INSTANTIATE_TEST_SUITE_P(Rims, DetectCircleInsideAGlowingRim,
                         testing::Values(HaloCase{"Thin640", 640, 480, 240, 320, 200, 3, 10, 230, false},
                                         // Glows that start at the picture, brighter on one side.
                                         HaloCase{"TouchingUneven640", 640, 480, 240, 320, 200, 0, 40, 150, true},
                                         HaloCase{"TouchingUnevenCut1280x960", 1280, 960, 480, 640, 515, 0, 60, 140,
                                                  true},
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

// The result starts with four different values, so a refusal that still wrote one field, or
// swapped two, would fail the comparison.
TEST_P(DetectCircleRefuses, ReturnsFalseAndLeavesTheResult) {
    const std::vector<uint8_t> image = Paint(640, 480, 10, GetParam().paint);
    zub::Circle circle{11, 22, 33, 44};
    EXPECT_FALSE(zub::DetectCircle(image.data(), 640, 480, &circle));
    EXPECT_EQ(circle, (zub::Circle{11, 22, 33, 44}));
}

void Fill(int* rgb, int v) { rgb[0] = rgb[1] = rgb[2] = v; }

// The sizes decide why a shape is no usable circle. DiscCoversFrame has radius 420, beyond the
// corners at 400, so no dark pixel is painted. Ellipse reaches 300 pixels sideways but only 300 /
// 1.6 = 187.5 up and down, so its whole outline is in view.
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
                         // The discs end at column 310 and start again at column 330, leaving a
                         // dark strip between two complete circles.
                         Fill(rgb,
                              std::hypot(y - 240, x - 170) <= 140 || std::hypot(y - 240, x - 470) <= 140 ? 200 : 0);
                     }},
        NoCircleCase{"Step", [](int, int x, int* rgb) { Fill(rgb, x < 300 ? 0 : 200); }},
        // An ordinary scene whose lens darkens the corners to black, with no
        // edge where a picture would end.
        NoCircleCase{"VignettedScene",
                     [](int y, int x, int* rgb) {
                         // Fade falls from 1 at the centre to 0 at 380 pixels, just short of the
                         // corners at 400. Without the floor at 0, squaring a negative value would
                         // brighten the corners again.
                         const double fade = std::max(0.0, 1 - std::hypot(y - 240, x - 320) / 380);
                         // Squaring makes the falloff gradual near black: 190 pixels out, fade is
                         // 0.5, so the bright squares drop from 220 to 55 and the others from 120
                         // to 30.
                         Fill(rgb, static_cast<int>(((x / 40 + y / 40) % 2 ? 220 : 120) * fade * fade));
                     }},
        // Burnt-in text on a black frame: bright corners and a caption, no picture.
        NoCircleCase{"TextOnBlack",
                     [](int y, int x, int* rgb) {
                         // Blocks of 3 by 4 pixels, one in three lit along diagonals, stand in for
                         // the strokes of letters.
                         const bool stroke = (x / 3 + y / 4) % 3 == 0;
                         const bool corner = (y < 30 && x < 250) || (y > 440 && x > 480);
                         const bool caption = y > 300 && y < 340 && x > 60 && x < 580;
                         if (stroke && (corner || caption)) rgb[0] = 230;
                         // The line above has already set red, so adding green and blue turns the
                         // caption white while the corner text stays red.
                         if (stroke && caption) rgb[1] = rgb[2] = 230;
                     }},
        // A bright picture that fills the frame, with a timestamp in a corner.
        NoCircleCase{"BrightSceneWithText",
                     [](int y, int x, int* rgb) {
                         // The pattern runs from 150 to 239, so even with noise of 10 no pixel
                         // falls below 140 and there is no dark surround.
                         Fill(rgb, 150 + (x * 7 + y * 3) % 90);
                         if (y < 30 && x < 250 && (x / 3 + y / 4) % 3 == 0) rgb[0] = rgb[1] = rgb[2] = 255;
                     }}),
    [](const testing::TestParamInfo<NoCircleCase>& info) { return std::string(info.param.name); });

TEST(DetectCircle, RefusesFramesTooSmallToHoldACircle) {
    // The disc is noise-free, high in contrast and wholly inside the frame, from 2 to 14 on both
    // axes, which leaves the frame's size as the reason to refuse it.
    const std::vector<uint8_t> image =
        Paint(16, 16, 0, [](int y, int x, int* rgb) { Fill(rgb, std::hypot(y - 8, x - 8) <= 6 ? 200 : 0); });
    zub::Circle circle{};
    EXPECT_FALSE(zub::DetectCircle(image.data(), 16, 16, &circle));
    // The dimensions here are ones the other tests use, so the null image alone must cause the
    // refusal.
    EXPECT_FALSE(zub::DetectCircle(nullptr, 640, 480, &circle));
}

}  // namespace
