// Destroying windows: the order of WM_DESTROY, and nothing left behind.
#include <platform/system.h>

#include <memory>

#include "headless_fixture.h"

namespace zub::platform::test {
namespace {

// Tags each message "host" and appends it to the vector passed as context. The dialogs of the
// first test record into that same vector, so one list holds the order across all windows. The
// vector must outlive the window the callback is set on.
void RecordHostMessage(void* context, void* window, unsigned message, uintptr_t wParam, intptr_t) {
    static_cast<std::vector<Event>*>(context)->push_back({"host", static_cast<Hwnd>(window), message, wParam});
}

using DestroyTest = HeadlessTest;

// Owned popups go first; then WM_DESTROY reaches the window before its
// children.
TEST_F(DestroyTest, OwnedPopupsFirstThenParentBeforeChildren) {
    std::vector<Event> log;
    // Held by pointer so that the test can destroy the host at a chosen moment, while the dialog
    // objects still live.
    auto host = std::make_unique<HostWindow>();
    ZubHeadless_SetWindowCallback(host->Get(), RecordHostMessage, &log);
    RecordingDialog viewer(IDD_FISHEYE_VIEWER, nullptr, &log);
    ASSERT_TRUE(viewer.Create(host->Handle()));
    RecordingDialog inner(IDD_FISHEYE_VIEWER, nullptr, &log);
    ASSERT_TRUE(inner.Create(viewer.GetSafeHwnd()));
    // This template makes a popup, so the viewer owns it but is not its parent; inner uses the
    // child template and is a true child of the viewer.
    RecordingDialog popup(IDD_IMAGE_ALIGNMENT, &viewer, &log);
    ASSERT_TRUE(popup.Create(viewer.GetSafeHwnd()));
    // The timers and the posted command are left pending on purpose: without the clean-up they
    // would show up in the log during the final advance.
    viewer.SetTimer(100, 33);
    inner.SetTimer(1, 33);
    PostMessage(viewer.GetSafeHwnd(), kWmCommand, 32811, 0);
    // The handles are saved now because the dialogs return null once their windows are gone.
    const Hwnd hostHandle = host->Handle();
    const Hwnd button = viewer.GetDlgItem(IDC_FISHEYE_OK);
    const Hwnd viewerHandle = viewer.GetSafeHwnd();
    const Hwnd popupHandle = popup.GetSafeHwnd();
    const Hwnd innerHandle = inner.GetSafeHwnd();
    // Drops what creation and set-up recorded, so the comparison sees the destruction alone.
    log.clear();

    host.reset();

    // The OK button has no recorder and so no entry here; only the IsWindow check below shows that
    // it went too.
    const std::vector<Event> expected = {
        {"dialog", popupHandle, kWmDestroy, 0},
        {"host", hostHandle, kWmDestroy, 0},
        {"dialog", viewerHandle, kWmDestroy, 0},
        {"dialog", innerHandle, kWmDestroy, 0},
    };
    EXPECT_EQ(log, expected);
    for (const Hwnd gone : {hostHandle, viewerHandle, popupHandle, button, innerHandle}) EXPECT_FALSE(IsWindow(gone));
    // The objects outlive their windows, so each must have dropped its handle.
    EXPECT_EQ(viewer.GetSafeHwnd(), nullptr);
    EXPECT_EQ(inner.GetSafeHwnd(), nullptr);
    EXPECT_EQ(popup.GetSafeHwnd(), nullptr);
    log.clear();
    ZubHeadless_Advance(100);
    EXPECT_TRUE(log.empty()) << "no timer and no posted message survives";
}

// A window keeps its handle during WM_DESTROY, so the clean-up can still
// kill its timers and draw.
class CleaningDialog : public RecordingDialog {
public:
    bool hadWindowAtDestroy = false;
    bool killedTimer = false;

protected:
    intptr_t WindowProc(const Message& m) override {
        if (m.id == kWmDestroy) {
            // Both checks come before the base class handles the message, so they show the state
            // on arrival. KillTimer gives true only if timer 100, set by the test, is still there.
            hadWindowAtDestroy = IsWindow(GetSafeHwnd());
            killedTimer = KillTimer(100);
        }
        return RecordingDialog::WindowProc(m);
    }
};

TEST_F(DestroyTest, WmDestroyComesWhileTheWindowStillExists) {
    HostWindow host;
    CleaningDialog dialog;
    ASSERT_TRUE(dialog.Create(host.Handle()));
    dialog.SetTimer(100, 33);
    // WM_DESTROY is sent within this call, so the flags can be read at once without advancing the
    // clock.
    EXPECT_TRUE(dialog.DestroyWindow());
    EXPECT_TRUE(dialog.hadWindowAtDestroy);
    EXPECT_TRUE(dialog.killedTimer);
    EXPECT_FALSE(dialog.DestroyWindow()) << "only once";
    EXPECT_EQ(CountOf(dialog.events, kWmDestroy), 1);
}

TEST_F(DestroyTest, TheDialogObjectDestroysAWindowThatIsLeft) {
    HostWindow host;
    // Counted after the host exists, so the difference is the dialog's own windows.
    const int before = ZubHeadless_CountWindows();
    Hwnd window = nullptr;
    {
        RecordingDialog dialog;
        ASSERT_TRUE(dialog.Create(host.Handle()));
        dialog.SetTimer(100, 33);
        // Copied out because the dialog object is gone when the handle is checked; the end of this
        // block runs its destructor with the window still open.
        window = dialog.GetSafeHwnd();
        EXPECT_EQ(ZubHeadless_CountWindows(), before + 2) << "the dialog and its button";
    }
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(ZubHeadless_CountWindows(), before);
}

// A dialog may destroy itself from one of its own handlers.
class SelfDestroyingDialog : public RecordingDialog {
protected:
    intptr_t WindowProc(const Message& m) override {
        // The low word of wParam carries the command id. This branch returns without calling the
        // recording base class, so command 1038 leaves no entry in events.
        if (m.id == kWmCommand && LowWord(m.wParam) == 1038) {
            DestroyWindow();
            return 0;
        }
        return RecordingDialog::WindowProc(m);
    }
};

TEST_F(DestroyTest, ADialogCanDestroyItselfFromAHandler) {
    HostWindow host;
    SelfDestroyingDialog dialog;
    ASSERT_TRUE(dialog.Create(host.Handle()));
    dialog.ShowWindow(kSwShow);
    // Both commands are queued before either is delivered. The first destroys the window, and as
    // it is not recorded itself, a command count of 0 shows that the second never arrived.
    PostMessage(dialog.GetSafeHwnd(), kWmCommand, 1038, 0);
    PostMessage(dialog.GetSafeHwnd(), kWmCommand, 32811, 0);
    ZubHeadless_Advance(10);
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    EXPECT_EQ(CountOf(dialog.events, kWmCommand), 0) << "the second command died with the window";
    EXPECT_EQ(CountOf(dialog.events, kWmDestroy), 1);
}

// Every host call takes handles that are stale or not windows at all.
TEST_F(DestroyTest, HostCallsAcceptStaleHandles) {
    void* stale = ZubHeadless_CreateWindow(10, 10);
    ZubHeadless_DestroyWindow(stale);
    int value = 0;
    char text[8];
    uint8_t pixel[3];
    void* menu = ZubHeadless_CreatePopupMenu();
    // Three kinds of bad handle: a window already destroyed, null, and a live handle that belongs
    // to a menu.
    for (void* bad : {stale, static_cast<void*>(nullptr), menu}) {
        EXPECT_FALSE(ZubHeadless_IsWindow(bad));
        EXPECT_FALSE(ZubHeadless_GetClientSize(bad, &value, &value));
        EXPECT_FALSE(ZubHeadless_ReadPixels(bad, 0, 0, 1, 1, pixel));
        EXPECT_FALSE(ZubHeadless_StretchPixels(bad, 0, 0, 1, 1, pixel, 1, 1));
        EXPECT_FALSE(ZubHeadless_GetWindowRect(bad, &value, &value, &value, &value));
        EXPECT_FALSE(ZubHeadless_IsWindowVisible(bad));
        EXPECT_EQ(ZubHeadless_GetDlgItem(bad, 1), nullptr);
        // Success returns the text's length, so -1 cannot be mistaken for an empty text.
        EXPECT_EQ(ZubHeadless_GetWindowText(bad, text, sizeof text), -1);
        EXPECT_FALSE(ZubHeadless_SetWindowCallback(bad, RecordHostMessage, nullptr));
        EXPECT_EQ(ZubHeadless_SendMessage(bad, kWmLButtonDown, 0, 0), 0);
        ZubHeadless_DestroyWindow(bad);
    }
    EXPECT_EQ(ZubHeadless_CreateWindow(-1, 5), nullptr);
    EXPECT_EQ(ZubHeadless_GetMenuItemCount(stale), -1);
    // Succeeds only if the menu survived the loop, where ZubHeadless_DestroyWindow was called on
    // it.
    EXPECT_TRUE(ZubHeadless_DestroyMenu(menu));
}

}  // namespace
}  // namespace zub::platform::test
