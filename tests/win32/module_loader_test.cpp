// Modules are loaded from the component's own folder and nowhere else.
#include <gtest/gtest.h>
#include <platform/system.h>
#include <windows.h>

#include <string>

namespace zub::test {
namespace {

// Beside the test program, which is the module the framework is linked into.
constexpr const char* kProbe = "win32_probe_module.dll";

using ProbeAnswer = int (*)();

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

TEST(ModuleLoaderTest, LoadsAModuleBesideTheComponent) {
    const platform::Hmodule module = platform::LoadModuleBesideComponent(kProbe);
    ASSERT_NE(module, nullptr);
    const auto answer = reinterpret_cast<ProbeAnswer>(platform::GetProcAddress(module, "ProbeAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(platform::GetProcAddress(module, "NoSuchExport"), nullptr);
    ::FreeLibrary(reinterpret_cast<HMODULE>(module));
}

TEST(ModuleLoaderTest, MissingModulesAndNamesWithAFolderGiveNull) {
    for (const char* name : {"no_such_module.dll", "..\\bin\\win32_probe_module.dll", "C:win32_probe_module.dll",
                             "./win32_probe_module.dll", ""}) {
        EXPECT_EQ(platform::LoadModuleBesideComponent(name), nullptr) << name;
    }
}

// A copy in the current folder would be found by a load by bare name; it must
// not be found here.
TEST(ModuleLoaderTest, IgnoresAModuleInTheCurrentFolder) {
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "zub_loader_test";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    const std::string copy = folder + "\\only_in_current_folder.dll";
    ASSERT_TRUE(::CopyFileA((ProgramFolder() + kProbe).c_str(), copy.c_str(), FALSE));

    char previous[MAX_PATH] = {};
    ::GetCurrentDirectoryA(MAX_PATH, previous);
    ASSERT_TRUE(::SetCurrentDirectoryA(folder.c_str()));
    const HMODULE byBareName = ::LoadLibraryA("only_in_current_folder.dll");
    EXPECT_NE(byBareName, nullptr);
    if (byBareName) ::FreeLibrary(byBareName);
    EXPECT_EQ(platform::LoadModuleBesideComponent("only_in_current_folder.dll"), nullptr);
    ::SetCurrentDirectoryA(previous);

    ::DeleteFileA(copy.c_str());
    ::RemoveDirectoryA(folder.c_str());
}

}  // namespace
}  // namespace zub::test
