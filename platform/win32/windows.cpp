// Messages to other windows, window placement and the pointer position.
#include <platform/system.h>
#include <windows.h>

namespace zub::platform {

bool PostMessage(Hwnd hWnd, unsigned message, uintptr_t wParam, intptr_t lParam) {
    return ::PostMessageA(hWnd, message, wParam, lParam) != FALSE;
}

bool MoveWindow(Hwnd hWnd, int x, int y, int width, int height, bool repaint) {
    return ::MoveWindow(hWnd, x, y, width, height, repaint ? TRUE : FALSE) != FALSE;
}

bool IsWindow(Hwnd hWnd) { return ::IsWindow(hWnd) != FALSE; }

Point GetCursorPos() {
    POINT point{};
    ::GetCursorPos(&point);
    return {point.x, point.y};
}

}  // namespace zub::platform
