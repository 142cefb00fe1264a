// The context menu exchange with the host, and the commands that belong to
// no display mode.
#include <zubfisheye/commands.h>

#include <cstring>

#include "camera_fixture.h"
#include "host_double.h"

namespace zub::test {
namespace {

using namespace platform;

// Checks what the viewer does with commands, from its context menu or sent directly, and what it
// passes on to its host. A HostDouble supplies a one-entry menu and records the commands posted to
// it, while a MenuChoice answers in place of the user when the menu opens. RightPress() starts
// that exchange: the viewer asks the host for its menu, shows it with its own entries added, then
// runs the choice or posts it to the host. Each test starts with the host attached and one frame
// already processed.
class CommandsTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        m_hostDouble = std::make_unique<HostDouble>(m_host);
        m_hostMenu = ZubHeadless_CreatePopupMenu();
        ZubHeadless_AppendMenuItem(m_hostMenu, "Host Entry", 500);
        m_hostDouble->menu = m_hostMenu;
        ASSERT_TRUE(m_fisheye->SetHost(m_hostDouble.get()));
        Frame();
    }
    // The viewer goes first because it was given the host double, and the double in turn holds the
    // menu. The base class tears down its own parts last.
    void TearDown() override {
        m_fisheye->DestroyWnd(0);
        ZubHeadless_DestroyMenu(m_hostMenu);
        m_hostDouble.reset();
        CameraTest::TearDown();
    }
    // Sends the press with the right-button flag (2) set, then lets pending work run without
    // moving the clock, so no timer falls due and AutoPan does not step in between.
    void RightPress() {
        ZubHeadless_SendMessage(m_window, kWmRButtonDown, 2, MakeLParam(50, 60));
        ZubHeadless_Advance(0);
    }

    std::unique_ptr<HostDouble> m_hostDouble;
    void* m_hostMenu = nullptr;
};

// Fill_Window, off at first, turns the stretch to the window on and off
// again; its entry carries a check mark while it is on.
TEST_F(CommandsTest, FillWindowTogglesTheStretchAndItsCheckMark) {
    // Off, as in a viewer that never had it (this fixture's layouts use it).
    State().fillWindow = false;
    std::vector<int> checked;
    MenuChoice choice([&](void* menu) {
        // The viewer's submenu is appended after the host's entries, so it is the last one.
        void* option = EntriesOf(menu).back().submenu;
        // Read while the menu is open, before the choice takes effect: the first press sees no
        // mark and switches the stretch on, the second sees the mark and switches it off.
        checked.push_back(ZubHeadless_IsMenuItemChecked(option, ZUBFISHEYE_MENU_FILL_WINDOW_POSITION));
        return static_cast<unsigned>(ID_FILL_WINDOW);
    });
    for (const bool expected : {true, false}) {
        RightPress();
        EXPECT_EQ(State().fillWindow, expected);
    }
    EXPECT_EQ(checked, (std::vector<int>{0, 1}));
}

TEST_F(CommandsTest, TheContextMenuAppendsFisheyeOptionToTheHostsMenu) {
    std::vector<MenuEntry> shown, option, cameraMode;
    // The menus are copied into vectors inside the callback, while they are open; the checks below
    // then work on the copies.
    MenuChoice choice([&](void* menu) {
        shown = EntriesOf(menu);
        option = EntriesOf(shown.back().submenu);
        cameraMode = EntriesOf(option[ZUBFISHEYE_MENU_CAMERA_MODE_POSITION].submenu);
        return 0u;
    });
    RightPress();
    ASSERT_EQ(choice.calls, 1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].label, "Host Entry");
    EXPECT_EQ(shown[1].label, ZUBFISHEYE_MENU_FISHEYE_OPTION);
    ASSERT_EQ(option.size(), 4u);
    EXPECT_EQ(option[ZUBFISHEYE_MENU_IMAGE_ALIGNMENT_POSITION].label, ZUBFISHEYE_MENU_IMAGE_ALIGNMENT);
    EXPECT_EQ(option[ZUBFISHEYE_MENU_IMAGE_ALIGNMENT_POSITION].id, unsigned{ZUBFISHEYE_ID_IMAGE_ALIGNMENT});
    EXPECT_EQ(option[ZUBFISHEYE_MENU_CAMERA_MODE_POSITION].label, ZUBFISHEYE_MENU_CAMERA_MODE);
    EXPECT_EQ(option[ZUBFISHEYE_MENU_AUTOPAN_POSITION].label, ZUBFISHEYE_MENU_AUTOPAN);
    EXPECT_EQ(option[ZUBFISHEYE_MENU_AUTOPAN_POSITION].id, unsigned{ZUBFISHEYE_ID_AUTOPAN_ON});
    EXPECT_EQ(option[ZUBFISHEYE_MENU_FILL_WINDOW_POSITION].label, ZUBFISHEYE_MENU_FILL_WINDOW);
    EXPECT_EQ(option[ZUBFISHEYE_MENU_FILL_WINDOW_POSITION].id, unsigned{ZUBFISHEYE_ID_FILL_WINDOW});
    ASSERT_EQ(cameraMode.size(), 3u);
    EXPECT_EQ(cameraMode[0].label, ZUBFISHEYE_MENU_MODE_M1);
    EXPECT_EQ(cameraMode[0].id, unsigned{ZUBFISHEYE_ID_MODE_M1});
    EXPECT_EQ(cameraMode[1].label, ZUBFISHEYE_MENU_MODE_M2);
    EXPECT_EQ(cameraMode[1].id, unsigned{ZUBFISHEYE_ID_MODE_M2});
    EXPECT_EQ(cameraMode[2].label, ZUBFISHEYE_MENU_MODE_M3);
    EXPECT_EQ(cameraMode[2].id, unsigned{ZUBFISHEYE_ID_MODE_M3});
    // The host's menu is left as it was handed over, press after press.
    EXPECT_EQ(ZubHeadless_GetMenuItemCount(m_hostMenu), 1);
    // A second press would show three entries if the first had left its submenu in the host's
    // menu.
    RightPress();
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(ZubHeadless_GetMenuItemCount(m_hostMenu), 1);
}

TEST_F(CommandsTest, OwnChoicesRunAndEverythingElseGoesToTheHost) {
    struct ChoiceCase {
        unsigned id;
        bool posted;
    };
    // The order matters: 32812 switches to M2 and 32811 back to M1, so the mode checked at the end
    // also shows that 32804 did not change it. 0 is what a menu dismissed without a choice
    // returns, and it is posted as well.
    const ChoiceCase cases[] = {{32812, false}, {500, true}, {0, true}, {32811, false}, {32804, true}};
    for (const ChoiceCase& c : cases) {
        MenuChoice choice([&](void*) { return c.id; });
        // Commands from the previous case would otherwise be counted again, as the double lives
        // for the whole test.
        m_hostDouble->commands.clear();
        RightPress();
        if (c.posted) {
            ASSERT_EQ(m_hostDouble->commands.size(), 1u) << c.id;
            EXPECT_EQ(m_hostDouble->commands[0], c.id);
        } else {
            EXPECT_TRUE(m_hostDouble->commands.empty()) << c.id;
        }
    }
    // 32812 chose M2, 32811 M1 again; 32804 only reached the host.
    EXPECT_EQ(Core().m_state.mode, Mode::kM1);
}

// With no menu to extend, the viewer does not open one of its own. The responder would choose M2,
// so zero calls and a posted 0 show that it was never asked.
TEST_F(CommandsTest, WithoutAMenuNothingIsShownAndZeroIsPosted) {
    m_hostDouble->menu = nullptr;
    MenuChoice choice([](void*) { return 32812u; });
    RightPress();
    EXPECT_EQ(choice.calls, 0);
    ASSERT_EQ(m_hostDouble->commands.size(), 1u);
    EXPECT_EQ(m_hostDouble->commands[0], 0u);
}

TEST_F(CommandsTest, WithoutAHostNothingIsAskedOrPosted) {
    m_fisheye->SetHost(nullptr);
    MenuChoice choice([](void*) { return 32812u; });
    RightPress();
    EXPECT_EQ(m_hostDouble->menuRequests, 0);
    EXPECT_EQ(choice.calls, 0);
    EXPECT_TRUE(m_hostDouble->commands.empty());
}

// With AutoPan off one of the two timers is gone and a processed frame leaves view 6 in place.
// Switching it on again continues from that same x, 4 units per tick, rather than from the start
// position.
TEST_F(CommandsTest, AutoPanOffStopsTimerOneAndOnResumesViewSix) {
    ASSERT_EQ(ZubHeadless_CountTimers(), 2);
    Command(ID_AUTOPAN_OFF);
    EXPECT_FALSE(State().autoPan);
    EXPECT_EQ(ZubHeadless_CountTimers(), 1);
    const int32_t x = State().views.view6.position.x;
    Frame();
    EXPECT_EQ(State().views.view6.position.x, x);
    Command(ID_AUTOPAN_ON);
    Frame();
    EXPECT_EQ(State().views.view6.position.x, x + 4);
}

// The test sets choose to decide the user's answer; the responder fills in the rest. The texts are
// copied into strings, so they can be checked after the request itself is gone.
struct OpenFileRecord {
    int calls = 0;
    std::string filter, extension, name;
    int hideReadOnly = 0;
    bool choose = false;
};

// Stands in for the user at the file dialog: context is the test's OpenFileRecord, and the return
// value tells whether a file was chosen. The path is written only in that case, and snprintf keeps
// it within size, including the terminating zero.
int RespondToOpenFile(void* context, const ZubHeadlessOpenFileRequest* request, char* path, int size) {
    auto* r = static_cast<OpenFileRecord*>(context);
    ++r->calls;
    r->filter = request->filter;
    r->extension = request->defaultExtension;
    r->name = request->initialName;
    r->hideReadOnly = request->hideReadOnly;
    if (r->choose) std::snprintf(path, static_cast<std::size_t>(size), "/tmp/clip.avi");
    return r->choose;
}

TEST_F(CommandsTest, OpenFileResetsTheViewerWhateverTheUserChooses) {
    for (bool choose : {false, true}) {
        OpenFileRecord record;
        record.choose = choose;
        ZubHeadless_SetOpenFileResponder(&RespondToOpenFile, &record);
        // A zoom other than the default, so that the 0 expected below can only come from the
        // reset.
        State().views.view4.zoom = 3;
        // Fed without a tick, this frame is still waiting when the command arrives; the cleared
        // m_bNewFrame shows that the reset drops it.
        Feed(m_camera.HostFrame(1), 1280, 1024);
        Command(ID_FILE_OPEN_FILE);
        // Removed before record leaves scope at the end of the pass, as the responder holds its
        // address.
        ZubHeadless_SetOpenFileResponder(nullptr, nullptr);
        ASSERT_EQ(record.calls, 1);
        EXPECT_EQ(record.filter, "Video File(*.avi)|*.avi|Image File(*.bmp)|*.bmp|All File(*.*)|*.*||");
        EXPECT_EQ(record.extension, "avi");
        EXPECT_EQ(record.name, "*.avi");
        EXPECT_TRUE(record.hideReadOnly);
        ViewerCore& v = Core();
        EXPECT_EQ(v.m_state.mode, Mode::kNone);
        EXPECT_FALSE(v.m_bNewFrame);
        EXPECT_FALSE(State().mapReady);
        EXPECT_FALSE(State().autoPan);
        EXPECT_EQ(State().views.view4.zoom, 0);
        int x = -1, y = -1, w = 0, h = 0;
        ZubHeadless_GetWindowRect(m_window, &x, &y, &w, &h);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(w, 720);
        EXPECT_EQ(h, 540);
    }
}

TEST_F(CommandsTest, CommandsWithoutEffectChangeNothing) {
    Frame();
    const Pixels before = Screen();
    for (unsigned id : {ID_FILE_EXIT, ID_VIEW_100, ID_VIEW_125, ID_VIEW_150, ID_CHANGE_SIZE_ON}) Command(id);
    // Lets any repaint the commands caused happen before the comparison. No time passes, so a
    // difference could not come from AutoPan turning.
    ZubHeadless_Advance(0);
    EXPECT_EQ(Core().m_state.mode, Mode::kM1);
    EXPECT_TRUE(State().autoPan);
    EXPECT_TRUE(m_hostDouble->commands.empty());
    EXPECT_EQ(Screen().rgb, before.rgb);
}

// The viewer is a dialog, and Win32 dialogs by default turn Escape into Cancel and Return into the
// default button, either of which could end it. Inside a host's window it has to stay.
TEST_F(CommandsTest, KeysAndCloseRequestsLeaveTheViewerShown) {
    ZubHeadless_SendMessage(m_window, kWmKeyDown, kVkEscape, 0);
    ZubHeadless_SendMessage(m_window, kWmKeyDown, kVkReturn, 0);
    ZubHeadless_SendMessage(m_window, kWmClose, 0, 0);
    ZubHeadless_Advance(0);
    EXPECT_TRUE(ZubHeadless_IsWindow(m_window));
    EXPECT_TRUE(ZubHeadless_IsWindowVisible(m_window));
}

// Covers the span between releasing the buffers and the next frame, when input and a tick arrive
// with nothing allocated. The following frame must allocate them again, and the one after it must
// be consumed as usual, which the cleared m_bNewFrame shows.
TEST_F(CommandsTest, ReleasedBuffersAreNeverTouchedAndComeBackWithTheNextFrame) {
    Frame();
    Command(ID_RELEASE_BUFFERS);
    ViewerCore& v = Core();
    for (const ByteBuffer* b : {&v.m_pView1, &v.m_pView6, &v.m_pRotated, &v.m_pCut0, &v.m_pCut1}) EXPECT_FALSE(*b);
    // The mouse and the wheel still work on what is there.
    ZubHeadless_SendMessage(m_window, kWmLButtonDown, 1, MakeLParam(400, 100));
    ZubHeadless_SendMessage(m_window, kWmMouseMove, 1, MakeLParam(450, 120));
    // The wheel delta sits in the high word; 120 is one notch forward.
    ZubHeadless_SendMessage(m_window, kWmMouseWheel, 120u << 16, 0);
    ZubHeadless_SendMessage(m_window, kWmLButtonUp, 0, MakeLParam(450, 120));
    // A tick with no new frame, so it runs while the buffers are still empty.
    Tick();
    Frame();
    for (const ByteBuffer* b : {&v.m_pView1, &v.m_pView6, &v.m_pRotated, &v.m_pCut0, &v.m_pCut1}) EXPECT_TRUE(*b);
    Frame();
    EXPECT_FALSE(v.m_bNewFrame);
    // TearDown calls DestroyWnd again after this, so the call also has to cope with a viewer that
    // is already gone.
    m_fisheye->DestroyWnd(0);
    EXPECT_EQ(ZubFisheyeTest_Viewer(m_fisheye), nullptr);
}

}  // namespace
}  // namespace zub::test
