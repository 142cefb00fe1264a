/*
 * Renders frames of a simulated room seen through a round lens and checks their pixels against
 * geometry worked out again here. Helpers turn a direction into a pixel, or a pixel back into
 * distance and azimuth, and read either byte layout, so most checks speak of rows from the top.
 * The wall's hue in degrees equals its azimuth, which lets colour alone tell where a pixel looks.
 * Tests of the default camera share one rendered frame; the others build small cameras of their
 * own for noise, glow and stamps.
 */
#include <gtest/gtest.h>
#include <synthcam/synthetic_camera.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace zub::synth {
namespace {

struct Pixel {
    uint8_t r, g, b;
};

// Reads the host frame (bottom-up, blue-green-red) at a row of the picture as shown.
Pixel HostPixel(const CameraParams& p, const std::vector<uint8_t>& frame, int row, int col) {
    // The cast comes first so that the whole offset is computed as size_t. At 640 by 480, row 440
    // is host row 39, and column 320 then starts at byte (39 * 640 + 320) * 3 = 75840.
    const uint8_t* q = frame.data() + (static_cast<std::size_t>(HostRow(p, row)) * p.width + col) * 3;
    return {q[2], q[1], q[0]};
}

Pixel RgbPixel(const CameraParams& p, const std::vector<uint8_t>& frame, int row, int col) {
    const uint8_t* q = frame.data() + (static_cast<std::size_t>(row) * p.width + col) * 3;
    return {q[0], q[1], q[2]};
}

// In pixels; over the radius and times 90 it is the angle off the lens axis, so 375 pixels at
// radius 500 are 67.5 degrees.
double DistanceFromCentre(const CameraParams& p, int row, int col) {
    return std::hypot(row - p.centreRow, col - p.centreCol);
}

// Zero is to the right and angles grow clockwise on the picture, because rows count downward:
// straight below the centre is 90. Straight above, atan2 gives -90, which becomes 270.
double AzimuthOf(const CameraParams& p, int row, int col) {
    const double a = std::atan2(row - p.centreRow, col - p.centreCol) * 180.0 / std::numbers::pi;
    return a < 0 ? a + 360.0 : a;
}

// Rounds just as At does, so a direction accepted here has a pixel At can read: row -0.4 rounds to
// 0 and is inside, -0.6 rounds to -1 and is not.
bool InFrame(const CameraParams& p, Direction dir) {
    const PicturePoint pt = PointOf(p, dir);
    return std::lround(pt.row) >= 0 && std::lround(pt.row) < p.height && std::lround(pt.col) >= 0 &&
           std::lround(pt.col) < p.width;
}

Pixel At(const CameraParams& p, const std::vector<uint8_t>& host, Direction dir) {
    const PicturePoint pt = PointOf(p, dir);
    EXPECT_TRUE(InFrame(p, dir));
    return HostPixel(p, host, static_cast<int>(std::lround(pt.row)), static_cast<int>(std::lround(pt.col)));
}

// Exact equality needs a frame without noise, which would scatter the ball's bytes.
bool IsWhite(Pixel x) { return x.r == kObjectValue && x.g == kObjectValue && x.b == kObjectValue; }

TEST(SynthCamHue, PrimaryAndMixedColours) {
    struct Case {
        uint8_t r, g, b;
        double hue;
        bool saturated;
    };
    // For 255,0,64 the blue share pulls red back by 60 * 64 / 255 = 15.06 degrees, to 344.94.
    // Greys have no hue and report 0. Saturated wants brightness as well as colour: 20,0,0 is pure
    // red but too dark, and 200,180,190 is bright but its spread is just a tenth of its maximum.
    const Case cases[] = {
        {255, 0, 0, 0.0, true},        {255, 255, 0, 60.0, true}, {0, 255, 0, 120.0, true},
        {0, 255, 255, 180.0, true},    {0, 0, 255, 240.0, true},  {255, 0, 255, 300.0, true},
        {255, 0, 64, 344.94, true},    {90, 0, 0, 0.0, true},     {128, 128, 128, 0.0, false},
        {255, 255, 255, 0.0, false},   {0, 0, 0, 0.0, false},     {20, 0, 0, 0.0, false},
        {200, 180, 190, 330.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.r) << "," << int(c.g) << "," << int(c.b));
        EXPECT_NEAR(HueOf(c.r, c.g, c.b), c.hue, 0.01);
        EXPECT_EQ(IsSaturated(c.r, c.g, c.b), c.saturated);
    }
    EXPECT_DOUBLE_EQ(SaturationOf(255, 0, 0), 1.0);
    EXPECT_DOUBLE_EQ(SaturationOf(100, 100, 100), 0.0);
    EXPECT_DOUBLE_EQ(HueDistance(359.0, 1.0), 2.0);
    EXPECT_DOUBLE_EQ(HueDistance(10.0, 190.0), 180.0);
    EXPECT_DOUBLE_EQ(HueDistance(30.0, 20.0), 10.0);
}

// A default frame is 3,932,160 bytes, so frame 0 is rendered once for the suite. Tests must not
// write to it, or those that run later see the change.
class SynthCamDefault : public testing::Test {
protected:
    static void SetUpTestSuite() {
        camera = new SyntheticCamera();
        host = new std::vector<uint8_t>(camera->HostFrame(0));
    }
    static void TearDownTestSuite() {
        delete host;
        delete camera;
    }
    static SyntheticCamera* camera;
    static std::vector<uint8_t>* host;
};
SyntheticCamera* SynthCamDefault::camera = nullptr;
std::vector<uint8_t>* SynthCamDefault::host = nullptr;

TEST_F(SynthCamDefault, DefaultsAndFrameSize) {
    const CameraParams& p = camera->Params();
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 1024);
    EXPECT_EQ(p.centreRow, 485);
    EXPECT_EQ(p.centreCol, 597);
    EXPECT_EQ(p.radius, 500);
    EXPECT_EQ(camera->FrameBytes(), 1280u * 1024u * 3u);
    EXPECT_EQ(host->size(), camera->FrameBytes());
}

TEST_F(SynthCamDefault, WallHueAtTheFourMainDirections) {
    // 375 pixels out from (485, 597); host row 0 is the bottom line, 1023 the top.
    struct Case {
        double azimuth;
        int hostRow, col;
    };
    // Azimuth 90 lies 375 rows below the centre, at row 860, which is host row 1023 - 860 = 163.
    // The host rows are plain numbers, so this test does not lean on HostRow.
    const Case cases[] = {{0.0, 538, 972}, {90.0, 163, 597}, {180.0, 538, 222}, {270.0, 913, 597}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.azimuth);
        const uint8_t* q = host->data() + (static_cast<std::size_t>(c.hostRow) * 1280 + c.col) * 3;
        EXPECT_TRUE(IsSaturated(q[2], q[1], q[0]));
        EXPECT_LT(HueDistance(HueOf(q[2], q[1], q[0]), c.azimuth), 1.0);
        // Main directions carry a tick line: darker, same hue.
        EXPECT_EQ(std::max({q[0], q[1], q[2]}), kTickValue);
    }
}

TEST_F(SynthCamDefault, TicksEveryTenDegreesOnTheWall) {
    const CameraParams& p = camera->Params();
    for (int k = 0; k < 36; ++k) {
        SCOPED_TRACE(k);
        // Shares of the 90 degrees from axis to rim: 250, 400 and 490 pixels out. At 490, azimuth
        // 270 lands on row 485 - 490 = -5, hence the check below.
        for (const double frac : {0.5, 0.8, 0.98}) {
            // The default circle reaches 15 rows above the top of the frame.
            if (!InFrame(p, {frac * 90.0, k * 10.0}) || !InFrame(p, {frac * 90.0, k * 10.0 + 5.0})) continue;
            const Pixel tick = At(p, *host, {frac * 90.0, k * 10.0});
            const Pixel wall = At(p, *host, {frac * 90.0, k * 10.0 + 5.0});
            if (IsWhite(tick) || IsWhite(wall)) continue;  // the ball stands in front
            EXPECT_EQ(std::max({tick.r, tick.g, tick.b}), kTickValue);
            EXPECT_EQ(std::max({wall.r, wall.g, wall.b}), kWallValue);
            EXPECT_LT(HueDistance(HueOf(wall.r, wall.g, wall.b), k * 10.0 + 5.0), 1.0);
        }
    }
}

TEST_F(SynthCamDefault, EveryPixelShowsWhatItsRingHolds) {
    const CameraParams& p = camera->Params();
    bool sawDark = false, sawLight = false;
    for (int row = 0; row < p.height; ++row) {
        for (int col = 0; col < p.width; ++col) {
            const double d = DistanceFromCentre(p, row, col);
            const Pixel x = HostPixel(p, *host, row, col);
            if (d > p.radius) {
                ASSERT_TRUE(x.r == 0 && x.g == 0 && x.b == 0) << row << "," << col;
            } else if (d < kWallStartFraction * p.radius - 1.0) {
                // The ball gets no exemption here, so it must stay off the floor. Pixels within
                // one of the wall's start fall in no branch, since rounding may put them on either
                // side.
                ASSERT_TRUE(x.r == x.g && x.g == x.b) << row << "," << col;
                ASSERT_TRUE(x.r == kFloorDark || x.r == kFloorLight) << row << "," << col;
                sawDark |= x.r == kFloorDark;
                sawLight |= x.r == kFloorLight;
            } else if (d > kWallStartFraction * p.radius + 1.0 && !IsWhite(x)) {
                ASSERT_TRUE(IsSaturated(x.r, x.g, x.b)) << row << "," << col;
                ASSERT_LT(HueDistance(HueOf(x.r, x.g, x.b), AzimuthOf(p, row, col)), 1.5) << row << "," << col;
            }
        }
    }
    EXPECT_TRUE(sawDark && sawLight);
    const Pixel centre = HostPixel(p, *host, p.centreRow, p.centreCol);
    EXPECT_TRUE(centre.r == kFloorDark && centre.g == kFloorDark && centre.b == kFloorDark);
}

TEST_F(SynthCamDefault, RgbLayoutIsTheSamePictureTopDown) {
    const CameraParams& p = camera->Params();
    const std::vector<uint8_t> rgb = camera->RgbFrame(0);
    ASSERT_EQ(rgb.size(), host->size());
    for (int row = 0; row < p.height; ++row) {
        for (int col = 0; col < p.width; ++col) {
            const Pixel a = HostPixel(p, *host, row, col);
            const Pixel b = RgbPixel(p, rgb, row, col);
            ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << row << "," << col;
        }
    }
}

TEST_F(SynthCamDefault, ObjectCirclesTheRoom) {
    const CameraParams& p = camera->Params();
    EXPECT_DOUBLE_EQ(ObjectDirection(0).azimuthDegrees, kObjectStartAzimuthDegrees);
    EXPECT_DOUBLE_EQ(ObjectDirection(1).azimuthDegrees, kObjectStartAzimuthDegrees + kObjectDegreesPerFrame);
    EXPECT_DOUBLE_EQ(ObjectDirection(180).azimuthDegrees, kObjectStartAzimuthDegrees);
    EXPECT_TRUE(IsWhite(At(p, *host, ObjectDirection(0))));

    // Five frames must carry the ball clear of its first place, or the middle of that place would
    // still be white.
    const std::vector<uint8_t> next = camera->HostFrame(5);
    EXPECT_TRUE(IsWhite(At(p, next, ObjectDirection(5))));
    EXPECT_FALSE(IsWhite(At(p, next, ObjectDirection(0))));
    // Only the ball's two places differ between the frames.
    const double reach = ObjectAngularRadiusDegrees() + 0.5;
    // Counted so that two equal frames, which never reach the assertion in the loop, do not pass.
    int changed = 0;
    for (int row = 0; row < p.height; ++row) {
        for (int col = 0; col < p.width; ++col) {
            const Pixel a = HostPixel(p, *host, row, col);
            const Pixel b = HostPixel(p, next, row, col);
            if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
            ++changed;
            const double theta = DistanceFromCentre(p, row, col) / p.radius * 90.0;
            const double az = AzimuthOf(p, row, col);
            bool nearBall = false;
            // A changed pixel may lie where the ball was or where it went. Rings of equal theta
            // shrink toward the centre, so the same angular size spans more azimuth there: at
            // theta 30 the sine is 0.5 and the allowed azimuth doubles.
            for (const int frame : {0, 5}) {
                const Direction c = ObjectDirection(frame);
                nearBall |=
                    std::fabs(theta - c.thetaDegrees) <= reach &&
                    HueDistance(az, c.azimuthDegrees) <= reach / std::sin(c.thetaDegrees * std::numbers::pi / 180.0);
            }
            ASSERT_TRUE(nearBall) << row << "," << col;
        }
    }
    EXPECT_GT(changed, 1000);
}

TEST(SynthCam, SmallFrameFollowsTheSameLens) {
    CameraParams p;
    p.width = 640;
    p.height = 480;
    p.centreRow = 240;
    p.centreCol = 320;
    p.radius = 230;
    const SyntheticCamera camera(p);
    const std::vector<uint8_t> host = camera.HostFrame(0);
    ASSERT_EQ(host.size(), 640u * 480u * 3u);
    for (int az = 0; az < 360; az += 15) {
        SCOPED_TRACE(az);
        // This is 172.5 pixels out. Steps of 15 plus 2.5 end 2.5 or 7.5 past a multiple of ten,
        // which keeps the samples off the tick lines.
        const Pixel x = At(p, host, {0.75 * 90.0, az + 2.5});
        if (IsWhite(x)) continue;
        EXPECT_LT(HueDistance(HueOf(x.r, x.g, x.b), az + 2.5), 1.5);
    }
    // Azimuth 90 looks toward the bottom of the picture: host rows near 0.
    const uint8_t* q = host.data() + (static_cast<std::size_t>(HostRow(p, 240 + 200)) * 640 + 320) * 3;
    EXPECT_LT(HueDistance(HueOf(q[2], q[1], q[0]), 90.0), 1.0);
    EXPECT_EQ(HostRow(p, 440), 39);
}

TEST(SynthCam, FramesAreDeterministic) {
    CameraParams p;
    p.width = 320;
    p.height = 256;
    p.centreRow = 120;
    p.centreCol = 150;
    p.radius = 125;
    p.noiseAmplitude = 12;
    p.noiseSeed = 7;
    // Each side is a fresh camera, so the noise has to follow from the parameters and the frame
    // number, not from earlier renders.
    EXPECT_EQ(SyntheticCamera(p).HostFrame(3), SyntheticCamera(p).HostFrame(3));
    EXPECT_EQ(SyntheticCamera(p).RgbFrame(3), SyntheticCamera(p).RgbFrame(3));
    CameraParams other = p;
    other.noiseSeed = 8;
    EXPECT_NE(SyntheticCamera(p).HostFrame(3), SyntheticCamera(other).HostFrame(3));
    std::vector<uint8_t> rendered(SyntheticCamera(p).FrameBytes());
    SyntheticCamera(p).RenderHostFrame(3, rendered.data());
    EXPECT_EQ(rendered, SyntheticCamera(p).HostFrame(3));
}

TEST(SynthCam, NoiseIsBoundedClampedAndCentred) {
    CameraParams clean;
    clean.width = 400;
    clean.height = 300;
    clean.centreRow = 150;
    clean.centreCol = 200;
    clean.radius = 140;
    CameraParams noisy = clean;
    noisy.noiseAmplitude = 10;
    noisy.noiseSeed = 99;
    const std::vector<uint8_t> a = SyntheticCamera(clean).HostFrame(0);
    const std::vector<uint8_t> b = SyntheticCamera(noisy).HostFrame(0);
    const std::vector<uint8_t> bRgb = SyntheticCamera(noisy).RgbFrame(0);
    ASSERT_EQ(a.size(), b.size());
    int maxDiff = 0;
    long long sum = 0, count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int d = int(b[i]) - int(a[i]);
        ASSERT_LE(std::abs(d), 10) << i;
        maxDiff = std::max(maxDiff, std::abs(d));
        // From 11 to 244 a change of up to 10 stays within 1 to 254, so nothing is cut off. Black
        // bytes would lose their negative noise and pull the mean up.
        if (a[i] > 10 && a[i] < 245) {  // away from the clamp
            sum += d;
            ++count;
        }
    }
    EXPECT_EQ(maxDiff, 10);
    EXPECT_LT(std::fabs(static_cast<double>(sum) / count), 0.2);
    // The black surround stays within 0..10, never wraps to bright.
    EXPECT_LE(b[0], 10);
    // Both layouts carry the same noisy picture.
    for (int row = 0; row < noisy.height; ++row) {
        for (int col = 0; col < noisy.width; ++col) {
            const Pixel x = HostPixel(noisy, b, row, col);
            const Pixel y = RgbPixel(noisy, bRgb, row, col);
            ASSERT_TRUE(x.r == y.r && x.g == y.g && x.b == y.b);
        }
    }
    EXPECT_NE(SyntheticCamera(noisy).HostFrame(0), SyntheticCamera(noisy).HostFrame(1));
}

TEST(SynthCam, RimGlowFadesFromTheCircleIntoTheSurround) {
    CameraParams p{400, 300, 150, 200, 100, 0, 1};
    const std::vector<uint8_t> plain = SyntheticCamera(p).RgbFrame(0);
    p.rimGlowWidth = 30;
    p.rimGlowPeak = 120;
    const std::vector<uint8_t> glowing = SyntheticCamera(p).RgbFrame(0);
    const std::vector<uint8_t> host = SyntheticCamera(p).HostFrame(0);
    EXPECT_DOUBLE_EQ(RimGlowAt(p, 100.0), 0.0);
    // The half that remains is squared: 0.5 * 0.5 * 120 = 30, where a linear fade would give 60.
    EXPECT_DOUBLE_EQ(RimGlowAt(p, 115.0), 30.0);  // half way out: a quarter of the peak
    EXPECT_DOUBLE_EQ(RimGlowAt(p, 130.0), 0.0);
    for (int row = 0; row < p.height; ++row) {
        for (int col = 0; col < p.width; ++col) {
            const double d = DistanceFromCentre(p, row, col);
            const Pixel g = RgbPixel(p, glowing, row, col), h = HostPixel(p, host, row, col);
            ASSERT_TRUE(g.r == h.r && g.g == h.g && g.b == h.b) << row << "," << col;
            if (d * d <= 100.0 * 100.0) {
                const Pixel x = RgbPixel(p, plain, row, col);
                ASSERT_TRUE(g.r == x.r && g.g == x.g && g.b == x.b) << row << "," << col;
                continue;
            }
            const double glow = RimGlowAt(p, d);
            ASSERT_EQ(g.r, std::lround(glow)) << row << "," << col;
            ASSERT_EQ(g.g, std::lround(glow));
            // Blue takes 0.7 of the glow and is rounded on its own, so a glow of 30 shows as 30,
            // 30, 21.
            ASSERT_EQ(g.b, std::lround(0.7 * glow));
        }
    }
    // Brightest next to the picture, black past the glow's width.
    EXPECT_GT(RgbPixel(p, glowing, 150, 301).r, 110);
    EXPECT_EQ(RgbPixel(p, glowing, 150, 335).r, 0);
}

TEST(SynthCam, StampsAreBurntInAfterTheNoise) {
    CameraParams p{320, 240, 120, 160, 110, 20, 3};
    // Text, row, column, pixels a dot, then the colour. The exact colour is looked for under noise
    // of amplitude 20, so a stamp drawn before the noise would fail.
    p.stamps[0] = {"1-?", 10, 20, 2, 230, 20, 20};
    // Six characters of six dots at three pixels a dot need about 108 columns; from column 300
    // only 20 remain.
    p.stamps[1] = {"CAM 01", 200, 300, 3, 255, 255, 255};  // runs off the right edge
    const SyntheticCamera camera(p);
    const std::vector<uint8_t> rgb = camera.RgbFrame(5), host = camera.HostFrame(5);
    // Compares both layouts at the point before answering, so the loops below cover the host frame
    // too.
    auto red = [&](int row, int col) {
        const Pixel x = RgbPixel(p, rgb, row, col), h = HostPixel(p, host, row, col);
        EXPECT_TRUE(x.r == h.r && x.g == h.g && x.b == h.b);
        return x.r == 230 && x.g == 20 && x.b == 20;
    };
    // The top of the 1 is its middle dot alone, two pixels a dot.
    for (int dot = 0; dot < kGlyphWidth; ++dot)
        for (int y = 10; y < 12; ++y)
            for (int x = 20 + 2 * dot; x < 22 + 2 * dot; ++x) EXPECT_EQ(red(y, x), dot == 2) << y << "," << x;
    // The dash, one glyph and a space further on, is its fourth dot row.
    for (int x = 32; x < 32 + 2 * kGlyphWidth; ++x) {
        // A character advances kGlyphWidth + 1 dots, 6 * 2 = 12 pixels, so the second starts at
        // column 32 and the third at 44. Dot row 3 starts at row 10 + 3 * 2 = 16; row 14 is still
        // dot row 2.
        EXPECT_TRUE(red(16, x)) << x;
        EXPECT_FALSE(red(14, x)) << x;
    }
    // A character the font lacks draws nothing.
    for (int y = 10; y < 10 + 2 * kGlyphHeight; ++y)
        for (int x = 44; x < 44 + 2 * kGlyphWidth; ++x) EXPECT_FALSE(red(y, x));
    // The C's top row, dots 1..3, in white at three pixels a dot.
    const Pixel c = RgbPixel(p, rgb, 201, 304);
    EXPECT_TRUE(c.r == 255 && c.g == 255 && c.b == 255);
    EXPECT_EQ(GlyphRow('c', 0), GlyphRow('C', 0));
    // 0x0E is 01110 in five bits, dots 1 to 3. Lower case shares the upper case glyph, and a row
    // past the glyph's end has no dots.
    EXPECT_EQ(GlyphRow('C', 0), 0x0E);
    EXPECT_EQ(GlyphRow('C', kGlyphHeight), 0);
}

}  // namespace
}  // namespace zub::synth
