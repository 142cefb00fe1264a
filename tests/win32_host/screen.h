// What the screen shows of a window's client area, read back through the
// screen's drawing context into a device-independent bitmap.
#ifndef ZUB_TESTS_WIN32_HOST_SCREEN_H
#define ZUB_TESTS_WIN32_HOST_SCREEN_H

#include <synthcam/synthetic_camera.h>
#include <windows.h>

#include <cstdint>
#include <vector>

namespace zub::test {

struct Rect4 {
    int x, y, width, height;
};

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // top-down, bytes red, green, blue

    const uint8_t* At(int x, int y) const { return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3; }
    // The part of the rectangle inside the picture (width or height 0 when none).
    Rect4 Clip(Rect4 r) const;
    bool Contains(Rect4 r) const {
        return r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.x + r.width <= width &&
               r.y + r.height <= height;
    }
    COLORREF ColourAt(int x, int y) const;
    // Hues, in degrees, of the clearly coloured pixels of the rectangle's part
    // inside the picture.
    std::vector<double> Hues(Rect4 r) const;
    // The share of the rectangle's pixels whose colour is not the given one;
    // -1 for a rectangle the picture does not contain.
    double ShareOtherThan(Rect4 r, COLORREF colour) const;
    // Whether the rectangles of the two pictures hold the same pixels.
    bool SameAs(const Pixels& other, Rect4 r) const;
};

// The client area of the window as the screen shows it.
Pixels CaptureClient(HWND hWnd);

using synth::MeanHue;

}  // namespace zub::test

#endif
