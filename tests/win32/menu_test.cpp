// Popup menus: building them, taking them apart and running them modally.
#include <gtest/gtest.h>
#include <platform/menu.h>
#include <resource.h>
#include <windows.h>

#include <initializer_list>
#include <string>

#include "host_window.h"

namespace zub::test {
namespace {

// The zeroed buffer makes the result an empty string when the position has no text; labels longer
// than 127 characters come back cut.
std::string ItemLabel(HMENU menu, int position) {
    char label[128] = {};
    ::GetMenuStringA(menu, position, label, sizeof label, MF_BYPOSITION);
    return label;
}

TEST(MenuTest, EntriesAndSubmenusAreAppendedInOrder) {
    const HMENU sub = platform::CreatePopupMenu();
    ASSERT_TRUE(platform::AppendMenu(sub, platform::kMfString, ID_MODE_M1, "M1_3 Views + 1 AutoPan"));
    const HMENU menu = platform::CreatePopupMenu();
    ASSERT_TRUE(platform::AppendMenu(menu, platform::kMfString, ID_IMAGE_ALIGNMENT, "Image_Alignment"));
    // With the popup flag the third argument carries the submenu's handle instead of a command id,
    // hence the cast to an integer.
    ASSERT_TRUE(platform::AppendMenu(menu, platform::kMfPopup, reinterpret_cast<uintptr_t>(sub), "Camera_Mode"));
    EXPECT_EQ(platform::GetMenuItemCount(menu), 2);
    EXPECT_EQ(::GetMenuItemID(menu, 0), static_cast<UINT>(ID_IMAGE_ALIGNMENT));
    EXPECT_EQ(ItemLabel(menu, 0), "Image_Alignment");
    EXPECT_EQ(::GetSubMenu(menu, 1), sub);
    EXPECT_EQ(ItemLabel(menu, 1), "Camera_Mode");
    EXPECT_EQ(ItemLabel(sub, 0), "M1_3 Views + 1 AutoPan");
    // One call is enough for both menus: sub is attached to menu and is destroyed along with it.
    EXPECT_TRUE(platform::DestroyMenu(menu));
}

TEST(MenuTest, RemovingASubmenuEntryKeepsTheSubmenuAndDestroyingAMenuTakesItsSubmenus) {
    const HMENU sub = platform::CreatePopupMenu();
    const HMENU menu = platform::CreatePopupMenu();
    platform::AppendMenu(menu, platform::kMfString, 1, "one");
    platform::AppendMenu(menu, platform::kMfPopup, reinterpret_cast<uintptr_t>(sub), "sub");
    // Removing detaches the entry at index 1 but leaves the submenu alive, so whoever removed it
    // owns the handle again. That is why the same handle can be appended a second time below.
    EXPECT_TRUE(platform::RemoveMenu(menu, 1, platform::kMfByPosition));
    EXPECT_EQ(platform::GetMenuItemCount(menu), 1);
    EXPECT_TRUE(::IsMenu(sub));

    platform::AppendMenu(menu, platform::kMfPopup, reinterpret_cast<uintptr_t>(sub), "sub");
    EXPECT_TRUE(platform::DestroyMenu(menu));
    EXPECT_FALSE(::IsMenu(menu));
    // Attached again, the submenu shares its parent's fate, so no separate DestroyMenu call for it
    // is needed.
    EXPECT_FALSE(::IsMenu(sub));
}

TEST(MenuTest, TrackPopupMenuReturnsTheChosenCommand) {
    HostWindow host;
    ::SetForegroundWindow(host.Get());
    const HMENU sub = platform::CreatePopupMenu();
    platform::AppendMenu(sub, platform::kMfString, ID_MODE_M1, "M1");
    platform::AppendMenu(sub, platform::kMfString, ID_MODE_M2, "M2");
    const HMENU menu = platform::CreatePopupMenu();
    platform::AppendMenu(menu, platform::kMfString, ID_IMAGE_ALIGNMENT, "Image_Alignment");
    platform::AppendMenu(menu, platform::kMfPopup, reinterpret_cast<uintptr_t>(sub), "Camera_Mode");

    struct Case {
        std::initializer_list<WPARAM> keys;
        int expected;
    };
    // In the second case the first Down selects Image_Alignment, the second Camera_Mode, Right
    // opens the submenu on M1, Down moves to M2 and Return picks it. Escape closes the menu
    // without a choice, which reads as 0.
    const Case kCases[] = {
        {{VK_DOWN, VK_RETURN}, ID_IMAGE_ALIGNMENT},
        {{VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, ID_MODE_M2},
        {{VK_ESCAPE}, 0},
    };
    for (const Case& c : kCases) {
        // The menu's own loop takes the keys already queued for this thread.
        for (const WPARAM key : c.keys) ::PostMessageA(host.Get(), WM_KEYDOWN, key, 0);
        // The keys must be queued before this call, because it does not return until the menu
        // closes. The return flag makes the result the chosen command id.
        EXPECT_EQ(platform::TrackPopupMenu(menu, platform::kTpmReturnCmd, 100, 100, host.Get()), c.expected);
        // Serves whatever the menu loop left behind, so that a stray key cannot leak into the next
        // case.
        PumpPending();
    }
    EXPECT_TRUE(platform::DestroyMenu(menu));
}

TEST(MenuTest, TrackingNoMenuChoosesNothing) {
    HostWindow host;
    // A null menu gives the same 0 as a cancelled one, so callers need a single check.
    EXPECT_EQ(platform::TrackPopupMenu(nullptr, platform::kTpmReturnCmd, 0, 0, host.Get()), 0);
}

}  // namespace
}  // namespace zub::test
