// Where a picture ends around a known centre: in each sector of rays out of
// the centre, the distance at which their brightness falls most steeply.
#ifndef ZUBFISHEYE_ENGINE_RIM_FALL_H
#define ZUBFISHEYE_ENGINE_RIM_FALL_H

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zub {

// Luminance is the largest of the three bytes of a pixel, so that a fully
// saturated colour counts as bright as white.
inline int Luminance(const uint8_t* p) { return std::max({p[0], p[1], p[2]}); }

struct RimPoint {
    double x;  // column
    double y;  // row
};

struct RimFalls {
    std::vector<RimPoint> points;
    int sectors = 0;  // sectors read, with a point or without
};

// One point per sector of rays out of (x, y) that stay in the width x height
// top-down frame between the distances inner and outer: where the median
// luminance of the sector's rays falls most steeply, to a fraction of a
// pixel, half way down that fall. Sectors whose steepest fall is under
// minFall levels, or no step, give none.
RimFalls FindRimFalls(const uint8_t* image, int width, int height, double x, double y, double inner, double outer,
                      double minFall);

}  // namespace zub

#endif
