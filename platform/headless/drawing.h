// Drawing contexts of windows.
#ifndef ZUB_PLATFORM_HEADLESS_DRAWING_H
#define ZUB_PLATFORM_HEADLESS_DRAWING_H

#include <platform/types.h>

#include "windows.h"

namespace zub::platform::headless {

// The live window a context draws into, or null.
Window* WindowOfContext(Hdc hdc);
// DrawDib handles opened and not closed.
int CountOpenDrawDibs();

}  // namespace zub::platform::headless

#endif
