// A host that loads the component at run time reaches the headless window
// system through the component's own handle.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <zubfisheye/headless.h>

namespace {

class LoadedComponent {
public:
    LoadedComponent() : m_handle(dlopen(ZUB_COMPONENT_PATH, RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedComponent() {
        if (m_handle) dlclose(m_handle);
    }
    LoadedComponent(const LoadedComponent&) = delete;
    LoadedComponent& operator=(const LoadedComponent&) = delete;
    void* get() const { return m_handle; }

private:
    void* m_handle;
};

TEST(HostApiTest, TheComponentsHandleFindsTheWindowSystemTheComponentUses) {
    const LoadedComponent component;
    ASSERT_NE(component.get(), nullptr) << dlerror();
    for (const char* name : {"IFishEye_Create", "ZubHeadless_CreateWindow", "ZubHeadless_Advance",
                             "ZubHeadless_SendMessage", "ZubHeadless_ReadPixels", "ZubHeadless_SetModalScript"})
        EXPECT_NE(dlsym(component.get(), name), nullptr) << name;

    // One window system in the process: a window made through the handle is
    // known to the one this program links.
    using CreateWindowFn = void* (*)(int, int);
    const auto create = reinterpret_cast<CreateWindowFn>(dlsym(component.get(), "ZubHeadless_CreateWindow"));
    ASSERT_NE(create, nullptr);
    void* window = create(64, 48);
    EXPECT_TRUE(ZubHeadless_IsWindow(window));
    ZubHeadless_DestroyWindow(window);
    EXPECT_FALSE(ZubHeadless_IsWindow(window));
}

}  // namespace
