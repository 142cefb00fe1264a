// Window and menu handles and rectangles of the headless window system.
#ifndef ZUB_PLATFORM_WINDOW_HANDLES_H
#define ZUB_PLATFORM_WINDOW_HANDLES_H

#include <cstdint>

namespace zub::platform {

using Hwnd = struct Hwnd__*;
using Hmenu = struct Hmenu__*;

struct Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;

    bool operator==(const Rect&) const = default;
};

}  // namespace zub::platform

#endif
