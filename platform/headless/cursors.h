// Cursors and the cursor of each window class.
#ifndef ZUB_PLATFORM_HEADLESS_CURSORS_H
#define ZUB_PLATFORM_HEADLESS_CURSORS_H

#include <platform/types.h>

#include <string>

namespace zub::platform::headless {

// The name of the cursor the window's class shows: the file it was loaded
// from, or the standard cursor's name; "arrow" for a class no one set.
std::string ClassCursorName(Hwnd hWnd);

}  // namespace zub::platform::headless

#endif
