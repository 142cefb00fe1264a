/*
 * Keeps one pointer position, in screen coordinates, and one capturing window for the whole
 * process. FollowMouseMessage moves the pointer from mouse messages, using the window registry to
 * turn client points into screen points, and GetCursorPos reads the result back.
 */
#include "pointer.h"

#include <platform/system.h>

#include "windows.h"

namespace zub::platform {

using namespace headless;

namespace {

Point g_pointer{0, 0};
Hwnd g_capture = nullptr;

bool IsMouseMessage(unsigned message) {
    switch (message) {
        case kWmMouseMove:
        case kWmLButtonDown:
        case kWmLButtonUp:
        case kWmRButtonDown:
        case kWmRButtonUp:
        case kWmMouseWheel: return true;
        default: return false;
    }
}

}  // namespace

namespace headless {

void SetPointer(Point screen) { g_pointer = screen; }

void FollowMouseMessage(Hwnd hWnd, unsigned message, intptr_t lParam) {
    const Window* w = LookUpWindow(hWnd);
    if (!w || !IsMouseMessage(message)) return;
    const Point point = PointFromLParam(lParam);
    // The wheel message carries screen coordinates, the others client ones.
    if (message == kWmMouseWheel) {
        SetPointer(point);
        return;
    }
    const Point origin = ClientOriginOnScreen(*w);
    // Added in 64 bits and then clamped: an origin of 2147483647 plus a point at 5 stays
    // 2147483647 instead of overflowing int.
    SetPointer({SaturatedInt(int64_t{origin.x} + point.x), SaturatedInt(int64_t{origin.y} + point.y)});
}

void SetCaptureWindow(Hwnd hWnd) { g_capture = hWnd; }

Hwnd CaptureWindow() { return g_capture; }

void ForgetCapture(Hwnd hWnd) {
    // Destroying one window must leave a capture held by another in place.
    if (g_capture == hWnd) g_capture = nullptr;
}

}  // namespace headless

Point GetCursorPos() { return g_pointer; }

}  // namespace zub::platform
