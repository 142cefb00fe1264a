#include "view_window.h"

#include <algorithm>

#include "rotate.h"

namespace zub {

namespace {

constexpr int64_t kOne = int64_t{1} << kViewFractionBits;
constexpr int kUnitRadius = 480;  // the radius the view geometry is laid out for
constexpr int kUnitBlock = 2 * kUnitRadius;

// v * radius / 480, rounded to the nearest, halves away from zero so that a
// turn stays a turn whatever the signs of its sine and cosine.
int64_t Scaled(int64_t v, int64_t radius) {
    const int64_t p = v * radius;
    return p >= 0 ? (p + kUnitRadius / 2) / kUnitRadius : -((kUnitRadius / 2 - p) / kUnitRadius);
}

}  // namespace

ViewWindow ViewWindowForBlock(int n, int64_t top, int64_t left, float angle, int radial) {
    const RotateSetup turn = RotateSetupFor(n, angle, radial);
    // RotateCrop's positions of output pixel (0, 0) in 1/1024 block pixel.
    const int64_t t = int64_t{turn.rowStart} * turn.cs + int64_t{turn.colStart} * turn.sn;
    const int64_t u = int64_t{turn.colStart} * turn.cs - int64_t{turn.rowStart} * turn.sn;
    constexpr int64_t kFromTenBits = kOne / 1024;
    return {(top * 1024 + t) * kFromTenBits,
            (left * 1024 + u) * kFromTenBits,
            int64_t{turn.cs} * kFromTenBits,
            int64_t{turn.sn} * kFromTenBits,
            top,
            left,
            n};
}

ViewWindow ViewWindowForCircle(int centreRow, int centreCol, int radius, float angle, int radial) {
    const int64_t r = std::clamp(radius, 0, kMaxViewRadius);
    // A reach beyond this puts the whole window outside the block anyway.
    radial = std::clamp(radial, -kMaxViewRadius, kMaxViewRadius);
    const ViewWindow unit = ViewWindowForBlock(kUnitBlock, int64_t{centreRow} - kUnitRadius,
                                               int64_t{centreCol} - kUnitRadius, angle, radial);
    const int64_t row = centreRow * kOne, col = centreCol * kOne;
    return {row + Scaled(unit.row - row, r),
            col + Scaled(unit.col - col, r),
            Scaled(unit.stepCos, r),
            Scaled(unit.stepSin, r),
            centreRow - r,
            centreCol - r,
            2 * r};
}

}  // namespace zub
