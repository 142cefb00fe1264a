// Host API: host windows, messages, the clock, pixels and window queries.
#include <zubfisheye/headless.h>

#include <cstring>

#include "cursors.h"
#include "drawing.h"
#include "host_text.h"
#include "messages.h"
#include "pointer.h"
#include "row_bands.h"
#include "stretch.h"
#include "timers.h"
#include "window_styles.h"
#include "windows.h"

using namespace zub::platform;
using namespace zub::platform::headless;

namespace {

Hwnd AsWindow(void* window) { return static_cast<Hwnd>(window); }

}  // namespace

extern "C" {

// A size of 0 is accepted. The window has neither parent nor owner and starts out visible at 0, 0.
ZUB_HEADLESS_API void* ZubHeadless_CreateWindow(int width, int height) {
    if (width < 0 || height < 0) return nullptr;
    return CreateWindowRecord(
        {kHostClass, "", kWsPopup | kWsVisible, 0, nullptr, nullptr, 0, 0, width, height, Frame{}});
}

ZUB_HEADLESS_API void ZubHeadless_DestroyWindow(void* window) { DestroyWindowTree(AsWindow(window)); }

// Dialogs and controls are refused, as they have their own handling. A null callback takes the
// window back to the default, where a message has no effect and returns 0.
ZUB_HEADLESS_API int ZubHeadless_SetWindowCallback(void* window, ZubHeadlessWindowCallback callback, void* context) {
    Window* w = LookUpWindow(AsWindow(window));
    if (!w || w->windowClass != kHostClass) return 0;
    w->callback = callback;
    w->callbackContext = context;
    return 1;
}

// Runs posted messages and painting even when the time is 0; a negative time counts as 0.
ZUB_HEADLESS_API void ZubHeadless_Advance(int milliseconds) { AdvanceClock(milliseconds); }

ZUB_HEADLESS_API int64_t ZubHeadless_GetTime(void) { return Now(); }

// FollowMouseMessage runs before the delivery, so what it does is done by the time a handler sees
// the message. A window with a callback returns 0 whatever the callback did.
ZUB_HEADLESS_API intptr_t ZubHeadless_SendMessage(void* window, unsigned message, uintptr_t wParam, intptr_t lParam) {
    FollowMouseMessage(AsWindow(window), message, lParam);
    return SendToWindow(AsWindow(window), message, wParam, lParam);
}

ZUB_HEADLESS_API int ZubHeadless_GetClientSize(void* window, int* width, int* height) {
    const Window* w = LookUpWindow(AsWindow(window));
    if (!w) return 0;
    if (width) *width = w->clientWidth;
    if (height) *height = w->clientHeight;
    return 1;
}

ZUB_HEADLESS_API int ZubHeadless_ReadPixels(void* window, int x, int y, int w, int h, uint8_t* rgb) {
    const Window* win = LookUpWindow(AsWindow(window));
    // The size is compared with the room left, because x + w could overflow. With a client width
    // of 100 and x at 90, a w of 10 passes and 11 is refused; nothing is clipped.
    if (!win || !rgb || x < 0 || y < 0 || w < 0 || h < 0 || w > win->clientWidth - x || h > win->clientHeight - y) {
        return 0;
    }
    const size_t rowBytes = static_cast<size_t>(w) * 3;
    // Each row works out its source and target from its own number, so the bands do not depend on
    // one another. The output rows follow each other without padding.
    ForRowBands(h, rowBytes, [&](int first, int last) {
        for (int row = first; row < last; ++row) {
            std::memcpy(rgb + row * rowBytes, &win->pixels[(static_cast<size_t>(y + row) * win->clientWidth + x) * 3],
                        rowBytes);
        }
    });
    return 1;
}

ZUB_HEADLESS_API int ZubHeadless_StretchPixels(void* window, int x, int y, int w, int h, const uint8_t* rgbTopDown,
                                               int srcWidth, int srcHeight) {
    Window* win = LookUpWindow(AsWindow(window));
    if (!win || !rgbTopDown || srcWidth <= 0) return 0;
    // These rows are not padded to 4 bytes as those of DrawDibDraw are: a width of 5 gives a
    // stride of 15 here and 16 there.
    const SourcePicture picture{rgbTopDown, static_cast<ptrdiff_t>(srcWidth) * 3, srcWidth, srcHeight, false};
    return StretchPicture(*win, {x, y, w, h}, picture, {0, 0, srcWidth, srcHeight}) ? 1 : 0;
}

ZUB_HEADLESS_API int ZubHeadless_IsWindow(void* window) { return LookUpWindow(AsWindow(window)) ? 1 : 0; }

ZUB_HEADLESS_API int ZubHeadless_CountWindows(void) { return CountWindows(); }

ZUB_HEADLESS_API int ZubHeadless_CountTimers(void) { return CountTimers(); }

ZUB_HEADLESS_API int ZubHeadless_CountOpenDrawDibs(void) { return CountOpenDrawDibs(); }

ZUB_HEADLESS_API int ZubHeadless_GetWindowRect(void* window, int* x, int* y, int* width, int* height) {
    const Window* w = LookUpWindow(AsWindow(window));
    if (!w) return 0;
    if (x) *x = w->x;
    if (y) *y = w->y;
    if (width) *width = w->width;
    if (height) *height = w->height;
    return 1;
}

ZUB_HEADLESS_API int ZubHeadless_IsWindowVisible(void* window) {
    const Window* w = LookUpWindow(AsWindow(window));
    return w && IsShownOnScreen(*w) ? 1 : 0;
}

ZUB_HEADLESS_API void* ZubHeadless_GetDlgItem(void* dialog, int controlId) {
    return FindControl(AsWindow(dialog), controlId);
}

// The caption must match exactly, including case. Child windows are skipped, hidden ones are not,
// and of several matches the first in the order of AllWindows wins.
ZUB_HEADLESS_API void* ZubHeadless_FindWindow(const char* caption) {
    if (!caption) return nullptr;
    for (Hwnd hWnd : AllWindows()) {
        const Window* w = LookUpWindow(hWnd);
        if (!w->parent && w->caption == caption) return hWnd;
    }
    return nullptr;
}

// The result is the full length of the caption, or -1 for an unknown window, so an empty caption
// can be told from a missing window. A caption of 8 characters read into a buffer of 5 gives 4
// characters and the terminator, and returns 8.
ZUB_HEADLESS_API int ZubHeadless_GetWindowText(void* window, char* text, int size) {
    const Window* w = LookUpWindow(AsWindow(window));
    return w ? CopyText(w->caption, text, size) : -1;
}

ZUB_HEADLESS_API int ZubHeadless_GetCursorName(void* window, char* name, int size) {
    if (!LookUpWindow(AsWindow(window))) return -1;
    return CopyText(ClassCursorName(AsWindow(window)), name, size);
}

ZUB_HEADLESS_API void* ZubHeadless_GetCapture(void) { return CaptureWindow(); }
}
