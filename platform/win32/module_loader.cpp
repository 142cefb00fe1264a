// Loading modules that ship beside the component, by full path only: a file of
// the same name in the host's current folder or on the search path is never
// taken instead.
#include <platform/system.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "component_module.h"
#include "handles.h"

namespace zub::platform {

using win32::FromWin;
using win32::ToWin;

Hmodule LoadModuleBesideComponent(const char* fileName) {
    const std::string folder = win32::ComponentFolder();
    if (folder.empty() || fileName == nullptr || *fileName == '\0') return nullptr;
    // A bare file name only: no folder part that could lead elsewhere.
    if (std::strpbrk(fileName, "\\/:") != nullptr) return nullptr;
    const std::string path = folder + fileName;
    // The module's own imports are looked for in its folder first, too.
    return FromWin(::LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

void* GetProcAddress(Hmodule module, const char* name) {
    return reinterpret_cast<void*>(::GetProcAddress(ToWin(module), name));
}

}  // namespace zub::platform
