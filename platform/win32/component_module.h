// The module (DLL or program) that this framework is linked into: its
// resources hold the dialog templates, and its folder is where companion
// modules are looked for.
#ifndef ZUB_PLATFORM_WIN32_COMPONENT_MODULE_H
#define ZUB_PLATFORM_WIN32_COMPONENT_MODULE_H

#include <windows.h>

#include <string>

namespace zub::platform::win32 {

HMODULE ComponentModule();
// Full path of the component's folder, ending in a path separator.
std::string ComponentFolder();

}  // namespace zub::platform::win32

#endif
