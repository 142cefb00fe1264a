// The rectangles the mouse handlers test, in client pixels at the window's
// scale. Bounds are inclusive.
#ifndef ZUB_VIEWER_HIT_TEST_H
#define ZUB_VIEWER_HIT_TEST_H

#include <cstdint>

#include "layout.h"

namespace zub {

struct HitRect {
    View view;                         // none for an area that is no view
    int32_t left, right, top, bottom;  // at scale 1

    bool Contains(int32_t x, int32_t y, float sx, float sy) const {
        return static_cast<float>(x) >= left * sx && static_cast<float>(x) <= right * sx &&
               static_cast<float>(y) >= top * sy && static_cast<float>(y) <= bottom * sy;
    }
};

// M1 views in the order the press tests them.
inline constexpr HitRect kM1PressRects[] = {
    {View::k1, 325, 645, 0, 240},
    {View::k6, 0, 320, 0, 240},
    {View::k3, 325, 645, 245, 485},
    {View::k4, 0, 320, 245, 485},
};
// M1 views in the order the drag mapping tests them.
inline constexpr HitRect kM1DragRects[] = {
    {View::k1, 325, 645, 0, 240},
    {View::k3, 325, 645, 245, 485},
    {View::k4, 0, 320, 245, 485},
    {View::k6, 0, 320, 0, 240},
};
// Below the grid, where nothing is drawn.
inline constexpr HitRect kM1Band = {View::kNone, 0, 640, 490, 610};

inline constexpr HitRect kM2Rects[] = {{View::k1, 325, 645, 0, 340}, {View::k6, 0, 320, 0, 340}};
inline constexpr HitRect kM2Strip = {View::kNone, 3, 643, 345, 500};
// Picks above this line of the strip aim as if made on it.
inline constexpr int32_t kM2PickFloor = 400;

// The view whose rectangle holds the point, or none.
template <std::size_t N>
View ViewAt(const HitRect (&rects)[N], int32_t x, int32_t y, float sx, float sy) {
    for (const HitRect& r : rects)
        if (r.Contains(x, y, sx, sy)) return r.view;
    return View::kNone;
}

// Horizontal positions wrap around the 640 units of a turn; a negative sum
// lands in 1..640 (-1 gives 639, -640 gives 640).
inline int32_t WrapX(int32_t s) { return s >= 0 ? s % 640 : s % 640 + 640; }

}  // namespace zub

#endif
