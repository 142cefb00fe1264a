/* The test host's window system on Windows: USER and GDI. */
#include "host_window.h"

static int g_commands;
static unsigned g_lastId;

static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        ++g_commands;
        g_lastId = (unsigned)wParam;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

ZF_HWND HostWindowCreate(int width, int height) {
    WNDCLASSA wc = {0};
    wc.lpfnWndProc = Procedure;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "SdkTestHost";
    /* The result is not needed: on a second call the class exists already, registration fails and
       the window is made from the existing class. */
    RegisterClassA(&wc);
    /* A plain popup has no border or caption, so its outer size is also its client size. */
    HWND window = CreateWindowExA(0, wc.lpszClassName, "SDK test host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                  width, height, NULL, NULL, wc.hInstance, NULL);
    if (window) UpdateWindow(window);
    return window;
}

void HostWindowDestroy(ZF_HWND window) { DestroyWindow(window); }

int HostWindowHasClientSize(ZF_HWND window, int width, int height) {
    RECT client;
    return GetClientRect(window, &client) && client.right - client.left == width &&
           client.bottom - client.top == height;
}

void HostWindowRightPress(ZF_HWND window, int x, int y) {
    /* Returns once the viewer has handled the press; whatever it posts meanwhile waits in the
       queue for HostWindowCommands. */
    SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
}

int HostWindowCommands(unsigned* lastId) {
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    *lastId = g_lastId;
    return g_commands;
}

void HostWindowRunTick(ZF_HWND viewer) {
    MSG msg;
    /* GetMessageA blocks until a message comes, so this waits for the viewer's timer. It also ends
       on WM_QUIT (0) or an error (-1). */
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        DispatchMessageA(&msg);
        /* Tested after the dispatch, so that the tick has been handled when the loop ends. */
        if (msg.message == WM_TIMER && msg.hwnd == viewer) break;
    }
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

int HostWindowPixel(ZF_HWND window, int x, int y, uint8_t rgb[3]) {
    HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    rgb[0] = GetRValue(colour);
    rgb[1] = GetGValue(colour);
    rgb[2] = GetBValue(colour);
    /* rgb is written even when the pixel could not be read, so only the result tells whether it
       counts. */
    return colour != CLR_INVALID;
}
