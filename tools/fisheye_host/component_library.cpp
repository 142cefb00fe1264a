/*
 * Finds the running program's folder and loads the component from there by full path, so the DLL
 * search order plays no part. The handle and the two export pointers are cleared together on
 * unloading, which makes a second Unload, such as the destructor's, do nothing.
 */
#include "component_library.h"

namespace zub::host {

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    // With no separator, npos + 1 wraps to 0 and the folder is empty.
    folder.resize(folder.find_last_of("\\/") + 1);
    return folder;
}

ComponentLibrary::ComponentLibrary() : m_module(::LoadLibraryA((ProgramFolder() + "ZubFisheye.dll").c_str())) {
    if (m_module == nullptr) return;
    create = reinterpret_cast<CreateFn>(reinterpret_cast<void*>(::GetProcAddress(m_module, "IFishEye_Create")));
    release = reinterpret_cast<ReleaseFn>(reinterpret_cast<void*>(::GetProcAddress(m_module, "IFishEye_Release")));
}

ComponentLibrary::~ComponentLibrary() { Unload(); }

bool ComponentLibrary::Unload() {
    if (m_module == nullptr) return false;
    const bool freed = ::FreeLibrary(m_module) != FALSE;
    m_module = nullptr;
    create = nullptr;
    release = nullptr;
    return freed;
}

}  // namespace zub::host
