/* The test host's window system on Linux: the component's headless one. */
#include "host_window.h"

#include <zubfisheye/headless.h>

/* kTickMs is how far one HostWindowRunTick moves the virtual clock; a timer with a longer period
   might not fire within one call. */
enum { kWmCommand = 0x0111, kWmRButtonDown = 0x0204, kTickMs = 33 };

static int g_commands;
static unsigned g_lastId;

static void OnMessage(void* context, void* window, unsigned message, uintptr_t wParam, intptr_t lParam) {
    (void)context, (void)window, (void)lParam;
    if (message != kWmCommand) return;
    ++g_commands;
    g_lastId = (unsigned)wParam;
}

ZF_HWND HostWindowCreate(int width, int height) {
    void* window = ZubHeadless_CreateWindow(width, height);
    if (window) ZubHeadless_SetWindowCallback(window, OnMessage, 0);
    return (ZF_HWND)window;
}

void HostWindowDestroy(ZF_HWND window) { ZubHeadless_DestroyWindow(window); }

int HostWindowHasClientSize(ZF_HWND window, int width, int height) {
    int w = -1, h = -1;
    return ZubHeadless_GetClientSize(window, &w, &h) && w == width && h == height;
}

void HostWindowRightPress(ZF_HWND window, int x, int y) {
    /* The point is packed as in a real mouse message, y in the high word and x in the low: (100,
       100) becomes 0x00640064. x must lie within 0 to 65535, or it would run into y. */
    ZubHeadless_SendMessage(window, kWmRButtonDown, 0, (intptr_t)(((unsigned)y << 16) | (unsigned)x));
}

int HostWindowCommands(unsigned* lastId) {
    /* Advancing by 0 leaves the time as it is but handles the posted messages, so the count is up
       to date. */
    ZubHeadless_Advance(0);
    *lastId = g_lastId;
    return g_commands;
}

void HostWindowRunTick(ZF_HWND viewer) {
    (void)viewer;
    ZubHeadless_Advance(kTickMs);
}

int HostWindowPixel(ZF_HWND window, int x, int y, uint8_t rgb[3]) {
    return ZubHeadless_ReadPixels(window, x, y, 1, 1, rgb);
}
