/*
 * Bounds a circle's radii and centre by the frame size, in 64 bits so that doubling cannot
 * overflow.
 */
#include <zubfisheye/engine.h>

#include <algorithm>
#include <cstdint>

namespace zub {

bool CircleFitsFrame(const Circle& circle, int width, int height) {
    const int64_t W = width, H = height;
    const int64_t maxRadius = 2 * std::max(W, H);
    const auto radiusOk = [&](int64_t r) { return r >= 0 && r <= maxRadius; };
    // A 640 x 480 frame allows radii 0..1280, centre rows -480..959 and columns -640..1279.
    return radiusOk(circle.radius) && radiusOk(circle.radiusV) && circle.centreRow >= -H && circle.centreRow < 2 * H &&
           circle.centreCol >= -W && circle.centreCol < 2 * W;
}

}  // namespace zub
