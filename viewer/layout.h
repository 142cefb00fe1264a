// Sizes and offsets of the display layouts at the window's scale.
#ifndef ZUB_VIEWER_LAYOUT_H
#define ZUB_VIEWER_LAYOUT_H

#include <cstdint>

namespace zub {

// trunc(base * scale), formed in double from the single-precision factor.
inline int32_t ScaledOffset(int32_t base, float scale) {
    return static_cast<int32_t>(base * static_cast<double>(scale));
}

// The scaled offset rounded down to a multiple of 4, so that every 24-bit row
// handed to drawing is a whole number of 32-bit words.
inline int32_t ScaledSize(int32_t base, float scale) { return ScaledOffset(base, scale) / 4 * 4; }

struct Size {
    int32_t width;
    int32_t height;
};

// Base sizes of the layouts, in pixels at scale 1.
inline constexpr Size kViewBase = {320, 240};
inline constexpr Size kM2ViewBase = {320, 340};
inline constexpr Size kM2StripBase = {640, 180};
inline constexpr Size kM3HalfBase = {640, 240};
inline constexpr int32_t kLayoutGap = 5;

}  // namespace zub

#endif
