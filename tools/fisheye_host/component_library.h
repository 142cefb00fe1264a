// ZubFisheye.dll as a host loads it: from the program's folder, with its two
// exports resolved by their undecorated names. Unloading it ends the module's
// state, so a later load starts from the state the library has at load.
#ifndef ZUB_FISHEYE_HOST_COMPONENT_LIBRARY_H
#define ZUB_FISHEYE_HOST_COMPONENT_LIBRARY_H

#include <ZubFisheye.h>

#include <windows.h>

#include <string>

namespace zub::host {

using CreateFn = IFishEye*(__stdcall*)();
using ReleaseFn = bool(__stdcall*)(IFishEye*);

// The folder of this program, with a trailing separator; the DLLs ship beside it.
std::string ProgramFolder();

class ComponentLibrary {
public:
    ComponentLibrary();
    ~ComponentLibrary();
    ComponentLibrary(const ComponentLibrary&) = delete;
    ComponentLibrary& operator=(const ComponentLibrary&) = delete;

    bool Loaded() const { return m_module != nullptr && create != nullptr && release != nullptr; }
    HMODULE Module() const { return m_module; }
    // Unloads the library now; false if it was not loaded.
    bool Unload();

    CreateFn create = nullptr;
    ReleaseFn release = nullptr;

private:
    HMODULE m_module;
};

}  // namespace zub::host

#endif
