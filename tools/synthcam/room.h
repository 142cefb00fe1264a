// The room in camera space: the camera at the origin, z up, the floor at
// z = -1, a round wall of radius kRoomRadius, a ball floating in front of it.
#ifndef ZUB_SYNTHCAM_ROOM_H
#define ZUB_SYNTHCAM_ROOM_H

#include <synthcam/synthetic_camera.h>

#include <array>
#include <cstdint>

namespace zub::synth {

using Rgb = std::array<uint8_t, 3>;

// Unit ray seen by a picture pixel, with the polar geometry it came from.
struct PixelRay {
    bool inside;  // within the fisheye circle
    double d;     // distance from the circle centre, pixels
    double x, y, z;
};

PixelRay RayOf(const CameraParams& params, int32_t row, int32_t col);

// What the ray of an inside pixel sees, without the ball.
Rgb RoomColour(const CameraParams& params, int32_t row, int32_t col, const PixelRay& ray);

// Whether the ray hits the ball of the given frame.
bool HitsObject(const PixelRay& ray, int32_t frameIndex);

// Picture rectangle (inclusive, clipped to the frame, possibly empty) that
// holds every pixel of the ball.
struct PixelBox {
    int32_t top, left, bottom, right;
};
PixelBox ObjectBox(const CameraParams& params, int32_t frameIndex);

}  // namespace zub::synth

#endif
