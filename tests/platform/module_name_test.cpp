// Windows module names map to the shared objects beside the component.
#include <gtest/gtest.h>
#include <module_name.h>

namespace zub::platform::headless {
namespace {

// Checks that a bare name ending in .dll, in lower or upper case, becomes lib, the stem in its own
// case and .so.1, while an empty stem, another ending, a path or a null pointer gives an empty
// string.
TEST(SharedObjectNameTest, MapsDllNamesToSharedObjects) {
    const struct {
        const char* given;
        const char* expected;
    } cases[] = {
        {"ZubDDrawV2.dll", "libZubDDrawV2.so.1"},
        {"ZubDDrawV2.DLL", "libZubDDrawV2.so.1"},
        {"a.dll", "liba.so.1"},
        {".dll", ""},
        {"ZubDDrawV2", ""},
        {"ZubDDrawV2.so", ""},
        {"sub/ZubDDrawV2.dll", ""},
        {"C:\\ZubDDrawV2.dll", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SharedObjectName(c.given), c.expected) << c.given;
    EXPECT_EQ(SharedObjectName(nullptr), "");
}

}  // namespace
}  // namespace zub::platform::headless
