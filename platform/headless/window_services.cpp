// The window services the framework offers outside a dialog's own window.
#include <platform/system.h>

#include "messages.h"
#include "windows.h"

namespace zub::platform {

using namespace headless;

bool PostMessage(Hwnd hWnd, unsigned message, uintptr_t wParam, intptr_t lParam) {
    return PostToWindow(hWnd, message, wParam, lParam);
}

bool MoveWindow(Hwnd hWnd, int x, int y, int width, int height, bool repaint) {
    if (!LookUpWindow(hWnd)) return false;
    SetWindowRect(hWnd, x, y, width, height, repaint);
    return true;
}

bool IsWindow(Hwnd hWnd) { return LookUpWindow(hWnd) != nullptr; }

}  // namespace zub::platform
