// How a module's Windows file name maps to the shared object beside us.
#ifndef ZUB_PLATFORM_HEADLESS_MODULE_NAME_H
#define ZUB_PLATFORM_HEADLESS_MODULE_NAME_H

#include <string>

namespace zub::platform::headless {

// "X.dll" (any case of the extension) -> "libX.so.1", the SONAME that the
// modules of this major version carry; empty for a name that is not a plain
// "*.dll" file name (a path, or nothing before the extension).
std::string SharedObjectName(const char* fileName);

}  // namespace zub::platform::headless

#endif
