/*
 * Checks that a circle's two radii and centre stay within bounds set by the frame size.
 */
#include <zubfisheye/engine.h>

#include <algorithm>
#include <cstdint>

namespace zub {

bool CircleFitsFrame(int centreRow, int centreCol, int radius, int radiusV, int width, int height) {
    // In 64 bits, so doubling cannot overflow. A 1920 x 1080 frame allows radii of 0 to 3840,
    // centre rows -1080 to 2159 and centre columns -1920 to 3839.
    const int64_t W = width, H = height;
    const int64_t maxRadius = 2 * std::max(W, H);
    const auto radiusOk = [&](int64_t r) { return r >= 0 && r <= maxRadius; };
    return radiusOk(radius) && radiusOk(radiusV) && centreRow >= -H && centreRow < 2 * H && centreCol >= -W &&
           centreCol < 2 * W;
}

}  // namespace zub
