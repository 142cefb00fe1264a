// A synthetic fisheye camera: deterministic frames of a ceiling camera that
// looks straight down through an equidistant 180-degree lens into a round room.
//
// Lens: a pixel at distance d from the circle centre sees the ray at
// theta = (d / radius) * 90 degrees from straight down, at the azimuth
// phi = atan2(row - centreRow, col - centreCol) of the picture as shown (rows
// counted from the top): 0 degrees toward increasing columns, 90 degrees toward
// increasing rows. Pixels beyond the radius are black.
//
// Room, as the picture shows it:
// - the wall fills the ring d >= kWallStartFraction * radius; its colour has
//   full saturation and the hue of the azimuth (hue 0 = red, hue 90 at 90
//   degrees, ...); every kTickSpacingDegrees of azimuth a tick line darkens it
//   to kTickValue without changing the hue, so the hue reads on the whole wall;
// - the floor inside that ring is a checker of two neutral greys (no hue);
// - a white ball (no hue either) floats in front of the wall and circles the
//   room by kObjectDegreesPerFrame per frame.
//
// Optionally, as real cameras show them: a glow of the lens rim that starts at
// the circle and fades into the black surround, and text burnt into every
// frame after the noise (a timestamp, a camera name).
#ifndef ZUB_SYNTHCAM_SYNTHETIC_CAMERA_H
#define ZUB_SYNTHCAM_SYNTHETIC_CAMERA_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zub::synth {

// Text of the built-in 5 x 7 font (letters, digits, space and - : / .; lower
// case drawn as upper case, other characters as space) drawn at a picture
// position. A stamp with empty text draws nothing.
struct TextStamp {
    char text[32] = {};
    int32_t row = 0;    // top of the text, rows from the top of the picture
    int32_t col = 0;    // its left end
    int32_t scale = 1;  // side of one dot of the font, pixels
    uint8_t red = 255, green = 255, blue = 255;
};
inline constexpr int32_t kGlyphWidth = 5;  // dots of a glyph; glyphs advance by one more
inline constexpr int32_t kGlyphHeight = 7;

struct CameraParams {
    int32_t width = 1280;
    int32_t height = 1024;
    int32_t centreRow = 485;  // rows from the top of the picture as shown
    int32_t centreCol = 597;
    int32_t radius = 500;
    // Each byte gets a pseudo-random value in [-noiseAmplitude, noiseAmplitude]
    // added and is clamped to 0..255; the same seed and frame give the same noise.
    int32_t noiseAmplitude = 0;
    uint32_t noiseSeed = 1;
    // Glow of the lens rim: a warm light of rimGlowPeak (brightest byte) at the
    // circle that falls as (1 - t)^2 to black rimGlowWidth pixels outside it.
    // 0 for none.
    int32_t rimGlowWidth = 0;
    uint8_t rimGlowPeak = 0;
    std::array<TextStamp, 3> stamps{};
};

// Scene constants.
inline constexpr double kWallStartFraction = 0.45;  // d / radius where the wall begins
inline constexpr double kTickSpacingDegrees = 10.0;
inline constexpr double kTickHalfWidthDegrees = 0.5;
inline constexpr uint8_t kWallValue = 255;  // brightest byte of a wall pixel
inline constexpr uint8_t kTickValue = 90;   // brightest byte of a tick pixel
inline constexpr uint8_t kFloorDark = 96;
inline constexpr uint8_t kFloorLight = 160;
inline constexpr uint8_t kObjectValue = 255;  // the ball is white
inline constexpr double kObjectStartAzimuthDegrees = 45.0;
inline constexpr double kObjectDegreesPerFrame = 2.0;

struct Direction {
    double thetaDegrees;    // from straight down, 0..90
    double azimuthDegrees;  // 0..360
};

struct PicturePoint {
    double row;  // from the top of the picture as shown
    double col;
};

// Where a direction appears in the picture of the given camera.
PicturePoint PointOf(const CameraParams& params, Direction direction);

// Glow added to the black surround at the given distance from the circle's
// centre, before the warm tint (blue at 7/10 of it): 0 inside the circle and
// beyond the glow.
double RimGlowAt(const CameraParams& params, double distance);

// Dots of one glyph row (bit 4 the leftmost dot), 0 for characters the font lacks.
uint8_t GlyphRow(char c, int32_t dotRow);

// Direction of the ball's centre in the given frame.
Direction ObjectDirection(int32_t frameIndex);
// Angle, seen from the camera, between the ball's centre and its rim.
double ObjectAngularRadiusDegrees();

// Row of the host frame (bottom-up) that holds the given row of the picture.
inline int32_t HostRow(const CameraParams& params, int32_t pictureRow) {
    return params.height - 1 - pictureRow;
}

// Hue of a pixel in degrees, 0 <= hue < 360 (0 for greys).
double HueOf(uint8_t r, uint8_t g, uint8_t b);
// Saturation, 0 (grey) .. 1 (full).
double SaturationOf(uint8_t r, uint8_t g, uint8_t b);
// True for a clearly coloured pixel (a wall or a tick), false for the floor,
// the ball and the black surround.
bool IsSaturated(uint8_t r, uint8_t g, uint8_t b);
// Distance between two hues around the circle, 0..180.
double HueDistance(double a, double b);
// The hue around which the given hues lie (their circular mean), 0 <= hue < 360.
double MeanHue(const std::vector<double>& hues);

class SyntheticCamera {
public:
    // Renders the static scene once; frames then cost a copy, the ball and the noise.
    explicit SyntheticCamera(const CameraParams& params = {});

    const CameraParams& Params() const { return m_params; }
    std::size_t FrameBytes() const { return m_scene.size(); }

    // Host frame layout: rows bottom-up, bytes blue, green, red, rows of width * 3 bytes.
    std::vector<uint8_t> HostFrame(int32_t frameIndex) const;
    void RenderHostFrame(int32_t frameIndex, uint8_t* out) const;

    // The same picture top-down with bytes red, green, blue.
    std::vector<uint8_t> RgbFrame(int32_t frameIndex) const;
    void RenderRgbFrame(int32_t frameIndex, uint8_t* out) const;

private:
    enum class Layout { HostBgrBottomUp, RgbTopDown };
    void Render(int32_t frameIndex, Layout layout, uint8_t* out) const;

    CameraParams m_params;
    std::vector<uint8_t> m_scene;  // the room without the ball, top-down RGB
};

}  // namespace zub::synth

#endif
