// The viewer's template as a real child dialog, and message tables driven by
// real messages.
#include <gtest/gtest.h>
#include <platform/dialog.h>
#include <resource.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "host_window.h"

namespace zub::test {
namespace {

using platform::Dialog;
using platform::Message;

// Position and size are converted apart, as window creation does.
RECT DialogUnitsToPixels(HWND dialog, int x, int y, int cx, int cy) {
    // A rectangle without extent, so that only the position is converted. Rounding makes the split
    // matter: with 6 pixels to 4 units, x = 1 and cx = 1 each become 2 and the right edge is 4,
    // while converting 1 + 1 = 2 units at once gives 3.
    RECT origin{x, y, x, y};
    RECT size{0, 0, cx, cy};
    ::MapDialogRect(dialog, &origin);
    ::MapDialogRect(dialog, &size);
    return {origin.left, origin.top, origin.left + size.right, origin.top + size.bottom};
}

std::string WindowText(HWND hWnd) {
    char text[256] = {};
    ::GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

// Counts and records what reaches each handler, so that the tests can tell table entries, the
// dialog's own routing and the system's processing apart. Its two switches, passTextOn and
// onSetText, change how WM_SETTEXT is handled.
class ProbeDialog : public Dialog {
public:
    explicit ProbeDialog(Dialog* parent = nullptr) : Dialog(IDD_FISHEYE_VIEWER, parent) {}

    int initCount = 0;
    // The handle and client size are noted during initialisation, to be compared later with those
    // of the finished window.
    HWND windowAtInit = nullptr;
    RECT clientAtInit{};
    platform::Control ok;
    std::vector<Message> moves;
    std::vector<std::string> texts;
    bool passTextOn = true;
    int modeM1Count = 0;
    int okButtonCount = 0;
    int okCount = 0;
    int cancelCount = 0;
    int destroyCount = 0;
    // Runs inside the WM_SETTEXT handler before Default(), which lets a test send another message
    // while the outer one is still being handled.
    std::function<void()> onSetText;

protected:
    void DoDataExchange() override { ok.Attach(GetDlgItem(IDC_FISHEYE_OK)); }
    bool OnInitDialog() override {
        ++initCount;
        windowAtInit = GetSafeHwnd();
        clientAtInit = GetClientRect();
        return Dialog::OnInitDialog();
    }
    // The base class is not called, so OK is only counted and the dialog stays as it is. OnCancel
    // does call it, because the hiding that follows is under test.
    void OnOK() override { ++okCount; }
    void OnCancel() override {
        ++cancelCount;
        Dialog::OnCancel();
    }
    intptr_t WindowProc(const Message& m) override { return Dispatch(*this, kTable, m); }

private:
    intptr_t OnMouseMove(const Message& m) {
        moves.push_back(m);
        return Default();
    }
    // A value chosen to be recognised at the sender, proving that the handler's own result is
    // returned.
    intptr_t OnMouseWheel(const Message&) { return 77; }
    intptr_t OnSetText(const Message& m) {
        // The text is copied because the pointer in lParam is only good while the message is being
        // handled.
        texts.emplace_back(reinterpret_cast<const char*>(m.lParam));
        if (onSetText) onSetText();
        // Returning TRUE without Default() reports success to the sender while the window keeps
        // its earlier text.
        return passTextOn ? Default() : TRUE;
    }
    intptr_t OnDestroy(const Message&) {
        ++destroyCount;
        return Default();
    }
    void OnModeM1() { ++modeM1Count; }
    void OnOKButton() { ++okButtonCount; }

    // IDOK has no entry here, so it falls to the dialog's own routing and reaches OnOK;
    // IDC_FISHEYE_OK is a separate command with its own handler.
    static constexpr platform::MessageEntry<ProbeDialog> kTable[] = {
        platform::OnMessage(platform::kWmMouseMove, &ProbeDialog::OnMouseMove),
        platform::OnMessage(platform::kWmMouseWheel, &ProbeDialog::OnMouseWheel),
        platform::OnMessage(WM_SETTEXT, &ProbeDialog::OnSetText),
        platform::OnMessage(platform::kWmDestroy, &ProbeDialog::OnDestroy),
        platform::OnCommand(ID_MODE_M1, &ProbeDialog::OnModeM1),
        platform::IgnoreCommand<ProbeDialog>(ID_FILE_EXIT),
        platform::OnCommand(IDC_FISHEYE_OK, &ProbeDialog::OnOKButton),
    };
};

class ViewerDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dialog.Create(host.Get())); }

    // Declared before the dialog so that it is destroyed after it: the child window goes while its
    // parent still exists.
    HostWindow host;
    ProbeDialog dialog;
};

TEST_F(ViewerDialogTest, IsAChildWindowBuiltFromTemplate152) {
    const HWND hWnd = dialog.GetSafeHwnd();
    EXPECT_EQ(::GetParent(hWnd), host.Get());
    const LONG style = ::GetWindowLongA(hWnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_TRUE(style & WS_SYSMENU);
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so this fails if either one is
    // set.
    EXPECT_FALSE(style & WS_CAPTION);
    EXPECT_FALSE(style & WS_VISIBLE);  // the caller shows it
    EXPECT_TRUE(::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_EQ(::GetMenu(hWnd), nullptr);

    const RECT size = DialogUnitsToPixels(hWnd, 0, 0, IDD_FISHEYE_VIEWER_CX, IDD_FISHEYE_VIEWER_CY);
    const RECT client = dialog.GetClientRect();
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);
}

TEST_F(ViewerDialogTest, InitialisationRunsOnceWithTheWindowInPlace) {
    EXPECT_EQ(dialog.initCount, 1);
    EXPECT_EQ(dialog.windowAtInit, dialog.GetSafeHwnd());
    // Without this check the two comparisons below could pass on a window that had no size at
    // either time.
    EXPECT_GT(dialog.clientAtInit.right, 0);
    EXPECT_EQ(dialog.clientAtInit.right, dialog.GetClientRect().right);
    EXPECT_EQ(dialog.clientAtInit.bottom, dialog.GetClientRect().bottom);
}

TEST_F(ViewerDialogTest, DataExchangeBindsTheHiddenOkButton) {
    const HWND button = dialog.ok.GetSafeHwnd();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(::GetDlgCtrlID(button), IDC_FISHEYE_OK);
    EXPECT_EQ(WindowText(button), "OK");
    char className[32] = {};
    ::GetClassNameA(button, className, sizeof className);
    EXPECT_STRCASEEQ(className, "Button");
    EXPECT_TRUE(::GetWindowLongA(button, GWL_STYLE) & WS_TABSTOP);

    // The dialog is shown first because a child counts as invisible while its parent is hidden.
    // Only with a visible parent does the next check prove that the button itself is hidden.
    dialog.ShowWindow(platform::kSwShow);
    EXPECT_FALSE(dialog.ok.IsWindowVisible());

    RECT placed{};
    ::GetWindowRect(button, &placed);
    ::MapWindowPoints(nullptr, dialog.GetSafeHwnd(), reinterpret_cast<POINT*>(&placed), 2);
    // The button's rectangle was mapped from screen to dialog coordinates above, so both sides are
    // measured from the dialog's client corner.
    const RECT expected = DialogUnitsToPixels(dialog.GetSafeHwnd(), IDC_FISHEYE_OK_X, IDC_FISHEYE_OK_Y,
                                              IDC_FISHEYE_OK_CX, IDC_FISHEYE_OK_CY);
    EXPECT_EQ(placed.left, expected.left);
    EXPECT_EQ(placed.top, expected.top);
    EXPECT_EQ(placed.right, expected.right);
    EXPECT_EQ(placed.bottom, expected.bottom);
}

TEST_F(ViewerDialogTest, TableEntriesReceiveTheMessageAndReturnItsResult) {
    // The negative x checks sign extension: -5 is packed as 0xFFFB in the low word and must come
    // back as -5, not 65531. The zero result comes from Default().
    EXPECT_EQ(::SendMessageA(dialog.GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, platform::MakeLParam(-5, 7)), 0);
    ASSERT_EQ(dialog.moves.size(), 1u);
    EXPECT_EQ(dialog.moves[0].id, platform::kWmMouseMove);
    EXPECT_EQ(dialog.moves[0].wParam, static_cast<uintptr_t>(MK_LBUTTON));
    EXPECT_EQ(platform::PointFromLParam(dialog.moves[0].lParam).x, -5);
    EXPECT_EQ(platform::PointFromLParam(dialog.moves[0].lParam).y, 7);

    EXPECT_EQ(dialog.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0), 77);
}

TEST_F(ViewerDialogTest, DefaultRunsTheSystemsOwnProcessing) {
    ::SetWindowTextA(dialog.GetSafeHwnd(), "passed on");
    EXPECT_EQ(WindowText(dialog.GetSafeHwnd()), "passed on");

    // From here the handler keeps the message to itself. The title must stay as it was although
    // the sender's call still reaches the handler, as the two recorded texts show.
    dialog.passTextOn = false;
    ::SetWindowTextA(dialog.GetSafeHwnd(), "kept back");
    EXPECT_EQ(WindowText(dialog.GetSafeHwnd()), "passed on");
    EXPECT_EQ(dialog.texts, (std::vector<std::string>{"passed on", "kept back"}));
}

TEST_F(ViewerDialogTest, DefaultAfterANestedMessageProcessesTheOuterOne) {
    dialog.onSetText = [this] {
        dialog.onSetText = nullptr;
        dialog.SendMessage(WM_MOUSEMOVE, 0, platform::MakeLParam(1, 2));
    };
    ::SetWindowTextA(dialog.GetSafeHwnd(), "outer");
    // The inner WM_MOUSEMOVE has run its own Default() by the time the outer handler calls it. If
    // Default() used the latest message instead of the one being handled, the title would not
    // become "outer".
    EXPECT_EQ(dialog.moves.size(), 1u);
    EXPECT_EQ(WindowText(dialog.GetSafeHwnd()), "outer");
}

TEST(DialogWithoutTableTest, PassesEveryMessageOn) {
    HostWindow host;
    // The base class is used directly, with no message table and no WindowProc of its own.
    Dialog dialog(IDD_FISHEYE_VIEWER, nullptr);
    ASSERT_TRUE(dialog.Create(host.Get()));
    ::SetWindowTextA(dialog.GetSafeHwnd(), "default");
    char text[16] = {};
    ::GetWindowTextA(dialog.GetSafeHwnd(), text, sizeof text);
    EXPECT_STREQ(text, "default");
}

TEST_F(ViewerDialogTest, CommandsRunTheirEntriesAndTheDialogsOwnRouting) {
    const HWND hWnd = dialog.GetSafeHwnd();
    EXPECT_EQ(::SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(ID_MODE_M1, 0), 0), 0);
    EXPECT_EQ(dialog.modeM1Count, 1);
    ::SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(ID_FILE_EXIT, 0), 0);
    ::SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // Sending is synchronous, so the counters are final here. The ignored ID_FILE_EXIT must leave
    // no trace in any of them.
    EXPECT_EQ(dialog.okCount, 1);
    EXPECT_EQ(dialog.modeM1Count, 1);
    EXPECT_EQ(dialog.cancelCount, 0);
}

TEST_F(ViewerDialogTest, CloseGoesThroughTheSystemToCancel) {
    // Shown first, as otherwise the check that the window is hidden afterwards would hold from the
    // start.
    dialog.ShowWindow(platform::kSwShow);
    ::SendMessageA(dialog.GetSafeHwnd(), WM_CLOSE, 0, 0);
    // The system posts the cancel command.
    EXPECT_TRUE(PumpUntil([&] { return dialog.cancelCount == 1; }, 1000));
    // Ending a dialog that is not modal hides it.
    EXPECT_FALSE(::IsWindowVisible(dialog.GetSafeHwnd()));
    EXPECT_TRUE(::IsWindow(dialog.GetSafeHwnd()));
}

TEST_F(ViewerDialogTest, ClickOnTheHiddenButtonArrivesAsItsCommand) {
    ::SendMessageA(dialog.GetDlgItem(IDC_FISHEYE_OK), BM_CLICK, 0, 0);
    // BM_CLICK makes the button send its command to the parent before returning, so no messages
    // need pumping.
    EXPECT_EQ(dialog.okButtonCount, 1);
}

TEST_F(ViewerDialogTest, DestroyRunsTheDestroyHandlerAndForgetsTheWindow) {
    // The handle is kept apart because the dialog forgets it on destruction, and IsWindow needs it
    // afterwards.
    const HWND hWnd = dialog.GetSafeHwnd();
    EXPECT_TRUE(dialog.DestroyWindow());
    EXPECT_EQ(dialog.destroyCount, 1);
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(::IsWindow(hWnd));
}

TEST(DialogLifetimeTest, DestructorDestroysAWindowThatStillExists) {
    HostWindow host;
    // Declared outside the block so that the handle outlives the dialog object and can be tested
    // after its destructor has run.
    HWND hWnd = nullptr;
    {
        Dialog dialog(IDD_FISHEYE_VIEWER, nullptr);
        ASSERT_TRUE(dialog.Create(host.Get()));
        hWnd = dialog.GetSafeHwnd();
        ASSERT_TRUE(::IsWindow(hWnd));
    }
    EXPECT_FALSE(::IsWindow(hWnd));
}

TEST(DialogLifetimeTest, CreateFailsForAMissingTemplate) {
    HostWindow host;
    Dialog dialog(999, nullptr);
    EXPECT_FALSE(dialog.Create(host.Get()));
    // A failed creation must leave no handle behind, or the destructor would try to destroy a
    // window that was not made.
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

}  // namespace
}  // namespace zub::test
