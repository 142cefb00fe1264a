#include "handles.h"

namespace zub::platform::headless {

uintptr_t NextHandleValue() {
    // Spaced like the window system's handles; never 0.
    static uintptr_t next = 0x10000;
    next += 4;
    return next;
}

}  // namespace zub::platform::headless
