// A view aimed in degrees: its direction around the circle, how far down it
// looks and its zoom step, and the pan positions they stand for.
#ifndef ZUB_VIEWER_VIEW_AIM_H
#define ZUB_VIEWER_VIEW_AIM_H

#include <cstdint>

#include "layout.h"

namespace zub {

struct ViewAim {
    // The direction in whole degrees, 0..359: 0 toward increasing columns
    // of the frame, 90 toward increasing rows.
    int32_t pan = 0;
    // How far down the view looks, in degrees from the horizon: where its
    // centre lies between the circle's edge (0) and its centre (90), as a
    // 180-degree lens that keeps angles in proportion to the distance would
    // see it. Beyond 90 the view looks past the centre.
    double tilt = 0;
    int32_t zoom = 0;  // 0 (the widest) .. kMaxZoomStep

    bool operator==(const ViewAim&) const = default;
};

inline constexpr int32_t kMaxZoomStep = 28;

// The pan angle of a pan position's x (trunc(x x 0.5625), a turn every 640),
// and the smallest x in 0..639 of a pan angle in any number of turns.
int32_t PanOfX(int32_t x);
int32_t XOfPan(int32_t pan);

// The tilt of a turned window's radial value D: the window's centre lies
// |D - 100| - 240 pixels out from the circle centre on a circle of radius 480.
double TiltOfReach(int32_t reach);

}  // namespace zub

#endif
