/*
 * Converts between picture pixels and rays from the camera, and works out what a ray meets. RayOf
 * turns a pixel into a unit ray, which RoomColour and HitsObject then take; PointOf goes the other
 * way, from a direction to a pixel. The ball's position comes from ObjectDirection alone, so the
 * hit test and the bounding box of a frame agree. Nothing here keeps state between calls.
 */
#include "room.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zub::synth {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
// The wall meets the floor where the lens shows kWallStartFraction of its radius.
const double kRoomRadius = std::tan(kWallStartFraction * 90.0 * kDegree);
constexpr double kFloorCell = 0.2;  // checker square, in camera heights
// The ball: centre at 0.7 room radii out, half-way down to the floor.
const double kObjectDistance = 0.7 * kRoomRadius;
constexpr double kObjectDepth = 0.5;
const double kObjectRadius = 0.12 * kRoomRadius;

Rgb WallColour(double azimuthDegrees) {
    const double m = std::fmod(azimuthDegrees, kTickSpacingDegrees);
    // Measures to the nearer tick on either side: at 359.7 degrees m is 9.7 and 10 - 9.7 = 0.3, so
    // the tick at 0 also covers the end of the circle.
    const bool tick = std::min(m, kTickSpacingDegrees - m) <= kTickHalfWidthDegrees;
    const double v = tick ? kTickValue : kWallValue;
    const double h = azimuthDegrees / 60.0;
    // An azimuth a hair below zero can round to exactly 360 when normalised. The cap then gives
    // sector 5 with f = 1, the same red as azimuth 0, instead of a sector 6.
    const int sector = std::min(static_cast<int>(h), 5);
    const double f = h - sector;
    const auto top = static_cast<uint8_t>(v);
    // At azimuth 90, a tick, v is 90, the sector 1 and f 0.5, which gives {45, 90, 0}.
    const auto rise = static_cast<uint8_t>(std::lround(v * f));
    const auto fall = static_cast<uint8_t>(std::lround(v * (1.0 - f)));
    switch (sector) {
        case 0: return {top, rise, 0};
        case 1: return {fall, top, 0};
        case 2: return {0, top, rise};
        case 3: return {0, fall, top};
        case 4: return {rise, 0, top};
        default: return {top, 0, fall};
    }
}

double NormalisedAzimuth(double degrees) {
    const double a = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its argument, so -30 stays -30 there and becomes 330 here.
    return a < 0.0 ? a + 360.0 : a;
}

struct Vec3 {
    double x, y, z;
};

Vec3 ObjectCentre(int32_t frameIndex) {
    const double phi = ObjectDirection(frameIndex).azimuthDegrees * kDegree;
    return {kObjectDistance * std::cos(phi), kObjectDistance * std::sin(phi), -kObjectDepth};
}

}  // namespace

// Inverse of the lens mapping in RayOf. With the default camera, theta 45 and azimuth 90 give d =
// 250, so row 735 and column 597.
PicturePoint PointOf(const CameraParams& params, Direction direction) {
    const double d = direction.thetaDegrees / 90.0 * params.radius;
    const double phi = direction.azimuthDegrees * kDegree;
    return {params.centreRow + d * std::sin(phi), params.centreCol + d * std::cos(phi)};
}

Direction ObjectDirection(int32_t frameIndex) {
    return {std::atan2(kObjectDistance, kObjectDepth) / kDegree,
            NormalisedAzimuth(kObjectStartAzimuthDegrees + kObjectDegreesPerFrame * frameIndex)};
}

double ObjectAngularRadiusDegrees() {
    // A ray that just touches the ball is perpendicular to the ball's radius there, hence the
    // arcsine of radius over distance: about 7.6 degrees.
    return std::asin(kObjectRadius / std::hypot(kObjectDistance, kObjectDepth)) / kDegree;
}

PixelRay RayOf(const CameraParams& params, int32_t row, int32_t col) {
    const int64_t dy = row - params.centreRow;
    const int64_t dx = col - params.centreCol;
    const int64_t d2 = dx * dx + dy * dy;
    const int64_t r = params.radius;
    // Compared as integers, so pixels exactly on the circle count as inside without rounding.
    if (d2 > r * r) return {false, 0.0, 0.0, 0.0, 0.0};
    // The centre has no azimuth, and s below would divide by zero.
    if (d2 == 0) return {true, 0.0, 0.0, 0.0, -1.0};
    const double d = std::sqrt(static_cast<double>(d2));
    const double theta = d / params.radius * 90.0 * kDegree;
    // Scales the pixel offset to length sin(theta), which together with z = -cos(theta) makes a
    // unit vector.
    const double s = std::sin(theta) / d;
    return {true, d, s * static_cast<double>(dx), s * static_cast<double>(dy), -std::cos(theta)};
}

Rgb RoomColour(const CameraParams& params, int32_t row, int32_t col, const PixelRay& ray) {
    // Taking the wall first leaves the floor only rays less than 40.5 degrees from straight down,
    // so the division by -ray.z stays well away from zero.
    if (ray.d >= kWallStartFraction * params.radius) {
        const double dy = row - params.centreRow;
        const double dx = col - params.centreCol;
        return WallColour(NormalisedAzimuth(std::atan2(dy, dx) / kDegree));
    }
    // Follow the ray down to the floor plane z = -1.
    const double fx = ray.x / -ray.z;
    const double fy = ray.y / -ray.z;
    // floor, not a plain cast, keeps the squares on both sides of zero apart: fx = -0.1 gives cell
    // -1, where a cast would give 0 and a double-width square.
    const auto cell = static_cast<int64_t>(std::floor(fx / kFloorCell)) +
                      static_cast<int64_t>(std::floor(fy / kFloorCell));
    const uint8_t grey = (cell & 1) ? kFloorLight : kFloorDark;
    return {grey, grey, grey};
}

bool HitsObject(const PixelRay& ray, int32_t frameIndex) {
    const Vec3 c = ObjectCentre(frameIndex);
    const double along = ray.x * c.x + ray.y * c.y + ray.z * c.z;
    if (along <= 0.0) return false;
    // Squared distance from the ball's centre to the ray's line, by Pythagoras; it holds only for
    // a ray of unit length.
    const double off2 = c.x * c.x + c.y * c.y + c.z * c.z - along * along;
    return off2 <= kObjectRadius * kObjectRadius;
}

PixelBox ObjectBox(const CameraParams& params, int32_t frameIndex) {
    // Every ray of the ball lies within alpha of its centre: the picture
    // holds it inside the ring sector theta +- alpha, azimuth +- spread.
    const Direction c = ObjectDirection(frameIndex);
    const double alpha = ObjectAngularRadiusDegrees();
    // Half the azimuth range the ball covers, wider than alpha because meridians crowd together
    // toward straight down: about 9.9 degrees at theta 50.
    const double spread = std::asin(std::sin(alpha * kDegree) / std::sin(c.thetaDegrees * kDegree)) / kDegree;
    double top = params.height, left = params.width, bottom = -1.0, right = -1.0;
    constexpr int kSteps = 32;
    for (int i = 0; i <= kSteps; ++i) {
        const double az = c.azimuthDegrees - spread + 2.0 * spread * i / kSteps;
        // At a fixed azimuth, row and column change linearly with theta, so the extremes lie on
        // the inner or outer arc and the sector's interior needs no samples.
        for (const double theta : {c.thetaDegrees - alpha, c.thetaDegrees + alpha}) {
            const PicturePoint p = PointOf(params, {theta, az});
            top = std::min(top, p.row);
            bottom = std::max(bottom, p.row);
            left = std::min(left, p.col);
            right = std::max(right, p.col);
        }
    }
    // Two pixels of margin cover the arcs between the samples.
    return {std::max(0, static_cast<int32_t>(std::floor(top)) - 2),
            std::max(0, static_cast<int32_t>(std::floor(left)) - 2),
            std::min(params.height - 1, static_cast<int32_t>(std::ceil(bottom)) + 2),
            std::min(params.width - 1, static_cast<int32_t>(std::ceil(right)) + 2)};
}

}  // namespace zub::synth
