// What a camera adds to the room's picture: the glow of its lens rim and the
// text it burns in.
#ifndef ZUB_SYNTHCAM_OVERLAYS_H
#define ZUB_SYNTHCAM_OVERLAYS_H

#include <synthcam/synthetic_camera.h>

#include <cstdint>

namespace zub::synth {

// The rim's glow on a surround pixel of the top-down RGB scene.
void AddRimGlow(const CameraParams& params, int32_t row, int32_t col, uint8_t* rgb);

// The stamps' dots on one top-down RGB row of the picture.
void DrawStamps(const CameraParams& params, int32_t row, uint8_t* rgbRow);

}  // namespace zub::synth

#endif
