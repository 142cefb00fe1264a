// The fisheye circle of a frame as a host hands it to the component.
#ifndef ZUB_HOST_CIRCLE_HOST_FRAME_CIRCLE_H
#define ZUB_HOST_CIRCLE_HOST_FRAME_CIRCLE_H

#include <zubfisheye/engine.h>

#include <cstdint>
#include <optional>

namespace zub::host {

// DetectCircle on a width x height host frame (rows bottom-up, blue, green,
// red): the circle with rows counted from the top, or none.
std::optional<Circle> DetectHostFrameCircle(const uint8_t* hostFrame, int width, int height);

}  // namespace zub::host

#endif
