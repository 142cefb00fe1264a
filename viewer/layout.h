// Sizes and offsets of the display layouts at the window's scale.
#ifndef ZUB_VIEWER_LAYOUT_H
#define ZUB_VIEWER_LAYOUT_H

#include <cmath>
#include <cstdint>

namespace zub {

// trunc(base * scale), formed in double from the single-precision factor.
inline int32_t ScaledOffset(int32_t base, float scale) {
    return static_cast<int32_t>(base * static_cast<double>(scale));
}

// The scaled offset rounded down to a multiple of 4, so that every 24-bit row
// handed to drawing is a whole number of 32-bit words.
inline int32_t ScaledSize(int32_t base, float scale) { return ScaledOffset(base, scale) / 4 * 4; }

// ceil(base * scale): a lower edge placed there never falls short of the
// scaled layout, so the rounding of sizes costs no rows at the bottom.
inline int32_t ScaledEdge(int32_t base, float scale) {
    return static_cast<int32_t>(std::ceil(base * static_cast<double>(scale)));
}

// The four views by their ids: 6 (top-left in M1, left in M2; the one
// AutoPan turns), 1 (top-right in M1, right in M2), 4 (bottom-left), 3
// (bottom-right); none is no view.
enum class View : int32_t { kNone = 0, k1 = 1, k3 = 3, k4 = 4, k6 = 6 };

struct Size {
    int32_t width;
    int32_t height;

    bool operator==(const Size&) const = default;
};

struct Position {
    int32_t x;
    int32_t y;

    bool operator==(const Position&) const = default;
};

// The size every layout is drawn for at scale 1: M1's 645 x 485 grid and
// M2's strip, which ends at y = 525, each with a 5-pixel margin. With
// Fill_Window the scale factors are the client size over this, whatever size
// the template gives the window, so that every layout lies whole inside the
// viewer; the viewer also opens at it.
inline constexpr int32_t kLayoutReferenceCx = 650;
inline constexpr int32_t kLayoutReferenceCy = 530;

// What each mode's layout covers at scale 1: M1's grid of four views, M2's
// tall views above the strip, M3's two halves.
inline constexpr Size kM1Extent = {645, 485};
inline constexpr Size kM2Extent = {645, 525};
inline constexpr Size kM3Extent = {640, 480};

// Base sizes of the layouts, in pixels at scale 1.
inline constexpr Size kViewBase = {320, 240};
inline constexpr Size kM2ViewBase = {320, 340};
inline constexpr Size kM2StripBase = {640, 180};
inline constexpr Size kM3HalfBase = {640, 240};
inline constexpr int32_t kLayoutGap = 5;

// Top-left corner of an M1 view (ids 6, 1 top; 4, 3 bottom) at the scale.
inline Position M1ViewOrigin(View view, float sx, float sy) {
    const bool right = view == View::k1 || view == View::k3, lower = view == View::k3 || view == View::k4;
    return {right ? ScaledOffset(kViewBase.width, sx) + kLayoutGap : 0,
            lower ? ScaledOffset(kViewBase.height, sy) + kLayoutGap : 0};
}

// The size of a view image, and of each M1 view, at the scale.
inline Size M1ViewSize(float sx, float sy) {
    return {ScaledSize(kViewBase.width, sx), ScaledSize(kViewBase.height, sy)};
}

// The two tall views of M2: their size and the left edge of the right one.
inline Size M2ViewSize(float sx, float sy) {
    return {ScaledSize(kM2ViewBase.width, sx), ScaledSize(kM2ViewBase.height, sy)};
}
inline int32_t M2RightViewX(float sx) { return ScaledOffset(kViewBase.width, sx) + kLayoutGap; }

// Where M2's strip and M3's halves lie: x, y, width, height. Widths are
// multiples of 4 (whole 32-bit words per bitmap row); the lowest element
// reaches down to the scaled lower edge of its layout (525 in M2, 480 in M3),
// and the M3 halves meet without a gap.
struct Placement {
    int32_t x, y, width, height;
};
inline constexpr int32_t kM2StripTop = 345;
inline constexpr int32_t kM2StripBottom = kM2StripTop + kM2StripBase.height;
inline Placement M2StripPlacement(float sx, float sy) {
    const int32_t top = ScaledOffset(kM2StripTop, sy);
    return {ScaledOffset(3, sx), top, ScaledSize(kM2StripBase.width, sx), ScaledEdge(kM2StripBottom, sy) - top};
}
inline Placement M3HalfPlacement(bool lower, float sx, float sy) {
    const int32_t middle = ScaledOffset(kM3HalfBase.height, sy);
    const int32_t width = ScaledSize(kM3HalfBase.width, sx);
    if (!lower) return {0, 0, width, middle};
    return {0, middle, width, ScaledEdge(2 * kM3HalfBase.height, sy) - middle};
}

// Positions of views 1, 4 and 3 that the M1 command restores and that the M1
// drag mapping starts from.
inline constexpr Position kM1View1Home = {250, 540};
inline constexpr Position kM1View4Home = {400, 540};
inline constexpr Position kM1View3Home = {570, 540};

}  // namespace zub

#endif
