// The one place where the display library reaches the window system; each
// platform has its own implementation (headless/, win32/).
#ifndef ZUB_DDRAW_WINDOW_OUTPUT_H
#define ZUB_DDRAW_WINDOW_OUTPUT_H

#include <ZubDDrawV2.h>

#include <cstdint>

namespace zub::ddraw {

// Whether the handle names a live window.
bool IsLiveWindow(ZB_HWND window);

// Stretches a packed top-down RGB image of width x height pixels into the
// destination rectangle of the window's client area, with the platform's
// bitmap stretching rule. False when nothing could be drawn.
bool StretchToWindow(ZB_HWND window, const ZB_RECT& destination, const uint8_t* rgbTopDown, int32_t width,
                     int32_t height);

}  // namespace zub::ddraw

#endif
