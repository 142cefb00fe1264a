// Where ring k at angle index a of the panorama lies in the corrected frame.
#ifndef ZUBFISHEYE_ENGINE_PANO_LAW_H
#define ZUBFISHEYE_ENGINE_PANO_LAW_H

#include <zubfisheye/engine.h>

#include "lens_law.h"

namespace zub {

// Degrees to radians in the panorama uses this rounded constant.
inline constexpr double kPanoPi = 3.14159;

// Angle of panorama column a in radians: a half degree per column.
inline double PanoTheta(int a) {
    const float angle = static_cast<float>(a) * 0.5f;
    return angle * kPanoPi / 180;
}

// A sample is usable when its whole 2 x 2 neighbourhood lies inside the
// frame; the index bound is the one every unwrap tests.
inline bool PanoIndexInside(int32_t index, int width, int height) {
    return index >= 0 && index <= (height - 5) * width;
}

// The entry of ring `ring` along the direction (sinTheta, cosTheta); pixel
// index -1 marks a sample outside the frame.
inline MapEntry PanoEntry(int centreRow, int centreCol, double sinTheta, double cosTheta, int ring, int width,
                          int height) {
    const float dr = Single(sinTheta * ring);
    const float dc = Single(cosTheta * ring);
    const float row = Single(centreRow + static_cast<double>(dr));
    const float col = Single(centreCol + static_cast<double>(dc));
    const int r = static_cast<int>(row);
    const int c = static_cast<int>(col);
    // Formed in 64 bits: a circle far below a large frame would overflow 32.
    const int64_t index = int64_t{r} * width + c;
    const bool inside = row >= 0 && col >= 0 && c <= width - 2 && index <= int64_t{height - 5} * width;
    return {static_cast<int32_t>((static_cast<double>(row) - r) * 1024),
            static_cast<int32_t>((static_cast<double>(col) - c) * 1024), inside ? static_cast<int32_t>(index) : -1};
}

}  // namespace zub

#endif
