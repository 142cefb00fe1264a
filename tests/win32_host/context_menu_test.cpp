// The right-button menu on the real window system: the labels the popup
// shows, a choice made with real keyboard and mouse input, and where the
// choice goes.
#include <resource.h>
#include <zubfisheye/commands.h>

#include <string>
#include <vector>

#include "modal_driver.h"
#include "viewer_fixture.h"

namespace zub::test {
namespace {

std::vector<std::string> Labels(HMENU menu) {
    std::vector<std::string> labels;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char label[128] = {};
        ::GetMenuStringA(menu, i, label, sizeof label, MF_BYPOSITION);
        labels.emplace_back(label);
    }
    return labels;
}

class ContextMenuTest : public ViewerTest {
protected:
    // Presses the right button over the viewer and, once the popup is up,
    // reads its labels and plays `choose`; returns when the menu is gone.
    void RightClickAndChoose(const std::function<void(HWND menuWindow)>& choose) {
        POINT at{200, 150};
        ::ClientToScreen(m_viewer, &at);
        ::SetCursorPos(at.x, at.y);
        ModalDriver driver(
            {[&] {
                const HWND shown = ShownMenuWindow();
                if (shown == nullptr) return false;
                m_shownLabels = Labels(m_host.Menu());
                const HMENU option = ::GetSubMenu(m_host.Menu(), ::GetMenuItemCount(m_host.Menu()) - 1);
                m_optionLabels = Labels(option);
                m_modeLabels = Labels(::GetSubMenu(option, 1));
                choose(shown);
                return true;
            }},
            5000, [] { ::EndMenu(); });
        ::SendMessageA(m_viewer, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(200, 150));
        EXPECT_TRUE(driver.Finished()) << "the popup menu did not show";
        EXPECT_FALSE(driver.TimedOut());
        PumpFor(100);
    }

    std::vector<std::string> m_shownLabels, m_optionLabels, m_modeLabels;
};

TEST_F(ContextMenuTest, ShowsTheHostsMenuWithTheFisheyeOptionPopup) {
    RunFrames(1);
    RightClickAndChoose([](HWND) { PressKeys({VK_ESCAPE}); });
    EXPECT_EQ(m_host.menuRequests, 1);
    EXPECT_EQ(m_shownLabels, (std::vector<std::string>{kHostEntryLabel, ZUBFISHEYE_MENU_FISHEYE_OPTION}));
    EXPECT_EQ(m_optionLabels, (std::vector<std::string>{ZUBFISHEYE_MENU_IMAGE_ALIGNMENT, ZUBFISHEYE_MENU_CAMERA_MODE,
                                                        ZUBFISHEYE_MENU_AUTOPAN, ZUBFISHEYE_MENU_FILL_WINDOW}));
    EXPECT_EQ(m_modeLabels,
              (std::vector<std::string>{ZUBFISHEYE_MENU_MODE_M1, ZUBFISHEYE_MENU_MODE_M2, ZUBFISHEYE_MENU_MODE_M3}));
    // The host's menu is as it was handed over once the popup has gone.
    EXPECT_EQ(Labels(m_host.Menu()), std::vector<std::string>{kHostEntryLabel});
    // Dismissed: command 0 goes to the host's window.
    EXPECT_EQ(m_window.Commands(), std::vector<WPARAM>{0});
}

TEST_F(ContextMenuTest, AClickOnTheHostsEntryReachesTheHostsWindow) {
    RunFrames(1);
    RightClickAndChoose([&](HWND) {
        RECT item{};
        ASSERT_TRUE(::GetMenuItemRect(nullptr, m_host.Menu(), 0, &item));
        ClickAt({(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    });
    EXPECT_EQ(m_window.Commands(), std::vector<WPARAM>{kHostEntryId});
    EXPECT_EQ(m_window.CommandSources(), std::vector<LPARAM>{0});
}

// The host destroys the viewer from a timer of its own while the menu is up:
// the menu closes as if dismissed, and nothing is posted to the host.
TEST_F(ContextMenuTest, DestroyWndWhileTheMenuIsUpClosesIt) {
    RunFrames(1);
    RightClickAndChoose([this](HWND) { m_fisheye->DestroyWnd(0); });
    EXPECT_FALSE(::IsWindow(m_viewer));
    EXPECT_EQ(ShownMenuWindow(), nullptr);
    EXPECT_TRUE(m_window.Commands().empty());
    // The host's menu is as it handed it over.
    EXPECT_EQ(Labels(m_host.Menu()), (std::vector<std::string>{kHostEntryLabel}));
}

TEST_F(ContextMenuTest, KeysThroughCameraModeSwitchToM3InsideTheViewer) {
    RunFrames(2);
    // Down to "Fisheye Option", into it, down to "Camera_Mode", into it, down twice.
    RightClickAndChoose([](HWND) {
        PressKeys({VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN});
    });
    EXPECT_TRUE(m_window.Commands().empty()) << "the component's own choice is not forwarded";
    const Scale s = Enlarge();
    RunFrames(2);
    ExpectHalvesOfTheRoom(Screen(), s);
}

}  // namespace
}  // namespace zub::test
