// Window and menu handles and rectangles of the Win32 backend: the system's own.
#ifndef ZUB_PLATFORM_WINDOW_HANDLES_H
#define ZUB_PLATFORM_WINDOW_HANDLES_H

#include <windows.h>

namespace zub::platform {

using Hwnd = HWND;
using Hmenu = HMENU;
using Rect = RECT;

}  // namespace zub::platform

#endif
