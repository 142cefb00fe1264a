// The module loader: shared objects from the folder of the component, kept
// loaded for the life of the process.
#include <dlfcn.h>
#include <platform/system.h>

#include <map>
#include <string>

#include "module_name.h"

namespace zub::platform {

using namespace headless;

namespace {

// The folder of the module that holds the code at the address.
std::string FolderOf(const void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) return "";
    const std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// By file name; never closed.
std::map<std::string, void*>& Loaded() {
    static std::map<std::string, void*> loaded;
    return loaded;
}

}  // namespace

// The window system is a library of its own: the component is the module
// that calls, found by the address this call returns to.
__attribute__((noinline)) Hmodule LoadModuleBesideComponent(const char* fileName) {
    const std::string folder = FolderOf(__builtin_return_address(0));
    const std::string name = SharedObjectName(fileName);
    if (name.empty()) return nullptr;
    const auto it = Loaded().find(name);
    if (it != Loaded().end()) return static_cast<Hmodule>(it->second);
    void* handle = dlopen((folder + "/" + name).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    Loaded().emplace(name, handle);
    return static_cast<Hmodule>(handle);
}

void* GetProcAddress(Hmodule module, const char* name) {
    if (!module || !name) return nullptr;
    for (const auto& entry : Loaded()) {
        if (entry.second == module) return dlsym(entry.second, name);
    }
    return nullptr;
}

}  // namespace zub::platform
