// Modal dialogs: the script plays the user inside the modal loop.
#include <platform/graphics.h>

#include <functional>
#include <optional>

#include "headless_fixture.h"

namespace zub::platform::test {
namespace {

// The modal script of a test: a function run with the dialog's window.
using Script = std::function<void(void* dialog)>;

// Runs modal dialogs with a script in place of the user: DoModal calls it while the dialog is
// open, and it sends clicks and keys or advances the clock. RunScript gets the std::function back
// from the context pointer that SetScript registered. The viewer is a child of the host and serves
// as parent of most dialogs under test. Those open a DrawDib handle during initialisation and
// close it on WM_DESTROY, so a dialog that is never destroyed also shows up in the fixture's
// handle count.
void RunScript(void* context, void* dialog) { (*static_cast<Script*>(context))(dialog); }

class AlignmentLikeDialog : public RecordingDialog {
public:
    explicit AlignmentLikeDialog(Dialog* parent) : RecordingDialog(IDD_IMAGE_ALIGNMENT, parent) {}
    bool endInInit = false;
    bool refuseCancel = false;

protected:
    bool OnInitDialog() override {
        RecordingDialog::OnInitDialog();
        // Opened before EndDialog, so a dialog that ends during initialisation must still receive
        // WM_DESTROY to release the handle.
        m_hDrawDib = DrawDibOpen();
        if (endInInit) EndDialog(77);
        return true;
    }
    void OnCancel() override {
        if (refuseCancel) {
            // Counts here because the base OnCancel, which normally does the counting, would also
            // end the dialog.
            ++cancels;
            return;
        }
        RecordingDialog::OnCancel();
    }
    intptr_t WindowProc(const Message& m) override {
        if (m.id == kWmDestroy) DrawDibClose(m_hDrawDib);
        return RecordingDialog::WindowProc(m);
    }

private:
    Hdrawdib m_hDrawDib = nullptr;
};

class ModalTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(viewer.Create(m_host.Handle()));
        // The origin 5, 6 is not zero, so a test can tell that a popup was placed at its owner's
        // client area and not at the screen corner.
        viewer.MoveWindow(5, 6, 700, 500, false);
        viewer.ShowWindow(kSwShow);
    }
    void TearDown() override {
        viewer.DestroyWindow();
        HeadlessTest::TearDown();
    }
    void SetScript(Script s) {
        // The headless side keeps a pointer to m_script, so the function is stored in the fixture
        // and not in a local of this method.
        m_script = std::move(s);
        ZubHeadless_SetModalScript(RunScript, &m_script);
    }

    HostWindow m_host;
    RecordingDialog viewer;
    Script m_script;
};

TEST_F(ModalTest, WithoutAScriptTheDialogIsCancelledAtOnce) {
    AlignmentLikeDialog dialog(&viewer);
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
    EXPECT_EQ(dialog.inits, 1);
    EXPECT_EQ(dialog.cancels, 1);
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    EXPECT_EQ(ZubHeadless_FindWindow("Image Alignment"), nullptr);
    // Even without a script the dialog goes through creation, Cancel and exactly one destruction.
    EXPECT_EQ(CountOf(dialog.events, kWmDestroy), 1);
}

TEST_F(ModalTest, TheScriptSeesTheShownDialogAndEndsItWithOk) {
    AlignmentLikeDialog dialog(&viewer);
    void* seen = nullptr;
    SetScript([&](void* window) {
        seen = window;
        EXPECT_EQ(window, dialog.GetSafeHwnd());
        EXPECT_EQ(ZubHeadless_FindWindow("Image Alignment"), window);
        EXPECT_TRUE(ZubHeadless_IsWindowVisible(window));
        EXPECT_TRUE(ZubHeadless_IsWindowVisible(ZubHeadless_GetDlgItem(window, kIdOk)));
        int x = 0, y = 0;
        ZubHeadless_GetWindowRect(window, &x, &y, nullptr, nullptr);
        EXPECT_EQ(x, 5) << "at the owner's client origin";
        EXPECT_EQ(y, 6);
        ZubHeadless_SendMessage(ZubHeadless_GetDlgItem(window, kIdOk), kBmClick, 0, 0);
    });
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    // Shows that the script ran at all; otherwise the expectations inside it would be skipped
    // unnoticed.
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(dialog.oks, 1);
    EXPECT_EQ(dialog.cancels, 0);
    EXPECT_FALSE(ZubHeadless_IsWindow(seen));
}

// The owner's timers and the dialog's paints keep coming while the script
// advances the clock.
TEST_F(ModalTest, TheClockRunsInsideTheModalLoop) {
    AlignmentLikeDialog dialog(&viewer);
    viewer.SetTimer(100, 33);
    SetScript([&](void*) {
        ZubHeadless_Advance(100);
        ZubHeadless_SendMessage(dialog.GetSafeHwnd(), kWmKeyDown, kVkReturn, 0);
    });
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    // A 33 ms timer is due at 33, 66 and 99 within the 100 ms, hence three ticks.
    EXPECT_EQ(CountOf(viewer.events, kWmTimer), 3);
    EXPECT_EQ(CountOf(dialog.events, kWmPaint), 1);
    viewer.KillTimer(100);
}

TEST_F(ModalTest, AScriptThatLeavesTheDialogOpenCancelsIt) {
    AlignmentLikeDialog dialog(&viewer);
    SetScript([&](void* window) { ZubHeadless_SendMessage(window, kWmMouseMove, 0, 0); });
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
    EXPECT_EQ(dialog.cancels, 1);
    ASSERT_GE(dialog.events.size(), 2u);
    // The last but one event is the Cancel command that DoModal supplies after the script returns,
    // and WM_DESTROY follows it. The size check above keeps the index in range.
    EXPECT_EQ(dialog.events.end()[-2].message, kWmCommand);
    EXPECT_EQ(dialog.events.end()[-2].wParam, static_cast<uintptr_t>(kIdCancel));
    EXPECT_EQ(dialog.events.back().message, kWmDestroy);
}

TEST_F(ModalTest, TheResultIsTheValueGivenToEndDialog) {
    AlignmentLikeDialog closed(&viewer);
    SetScript([](void* window) {
        ZubHeadless_SendMessage(window, kWmClose, 0, 0);
        // Delivers the posted Cancel while the script still runs, so the dialog is not cancelled a
        // second time when the script returns.
        ZubHeadless_Advance(0);
    });
    EXPECT_EQ(closed.DoModal(), kIdCancel);
    EXPECT_EQ(closed.cancels, 1);

    AlignmentLikeDialog ended(&viewer);
    int scriptRuns = 0;
    SetScript([&](void*) { ++scriptRuns; });
    ended.endInInit = true;
    EXPECT_EQ(ended.DoModal(), 77);
    EXPECT_EQ(scriptRuns, 0) << "a dialog ended by its initialisation is never shown";

    AlignmentLikeDialog stubborn(&viewer);
    stubborn.refuseCancel = true;
    // The counting script is still installed and leaves the dialog open. OnCancel refuses to end
    // it, yet DoModal returns kIdCancel after asking once.
    EXPECT_EQ(stubborn.DoModal(), kIdCancel);
    EXPECT_EQ(stubborn.cancels, 1);
}

TEST_F(ModalTest, AModalDialogWithoutTemplateFails) {
    // No template has id 999, so creation fails before OnInitDialog and DoModal gives -1.
    RecordingDialog none(999, &viewer);
    EXPECT_EQ(none.DoModal(), -1);
    EXPECT_EQ(none.inits, 0);
}

// A popup is owned by the top-level window: destroying the host destroys the
// open dialog first.
TEST_F(ModalTest, DestroyingTheHostInsideTheScriptEndsEverything) {
    // An optional lets the script destroy this host while DoModal is still on the stack; the
    // dialog objects outlive their windows and then report null handles.
    std::optional<HostWindow> host(std::in_place);
    RecordingDialog child;
    ASSERT_TRUE(child.Create(host->Handle()));
    AlignmentLikeDialog dialog(&child);
    SetScript([&](void*) { host.reset(); });
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    EXPECT_EQ(child.GetSafeHwnd(), nullptr);
    EXPECT_EQ(CountOf(dialog.events, kWmDestroy), 1);
}

}  // namespace
}  // namespace zub::platform::test
