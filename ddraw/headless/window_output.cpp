// Drawing into the in-memory windows of the headless window system.
#include "window_output.h"

#include <zubfisheye/headless.h>

namespace zub::ddraw {

bool IsLiveWindow(ZB_HWND window) { return ZubHeadless_IsWindow(window) != 0; }

bool StretchToWindow(ZB_HWND window, const ZB_RECT& destination, const uint8_t* rgbTopDown, int32_t width,
                     int32_t height) {
    return ZubHeadless_StretchPixels(window, destination.left, destination.top, destination.right - destination.left,
                                     destination.bottom - destination.top, rgbTopDown, width, height) != 0;
}

}  // namespace zub::ddraw
