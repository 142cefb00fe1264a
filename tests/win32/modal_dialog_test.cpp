// The "Image Alignment" template run modally, owned by a child dialog.
#include <gtest/gtest.h>
#include <platform/dialog.h>
#include <resource.h>
#include <windows.h>

#include <functional>
#include <string>

#include "host_window.h"

namespace zub::test {
namespace {

using platform::Dialog;
using platform::Message;

// The buffer starts zeroed, so a failed call gives an empty string; text beyond 255 characters is
// cut.
std::string WindowText(HWND hWnd) {
    char text[256] = {};
    ::GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

// Records what its window looks like during initialisation, then uses a timer to run the test's
// callback inside the modal loop. The results are plain members, so they can be read after DoModal
// has returned and the window is gone.
class ModalProbe : public Dialog {
public:
    explicit ModalProbe(Dialog* parent) : Dialog(IDD_IMAGE_ALIGNMENT, parent) {}

    // Runs once the modal loop is going.
    std::function<void(ModalProbe&)> whileRunning;
    std::string caption;
    LONG style = 0;
    HWND owner = nullptr;
    bool ownerEnabled = true;
    int okCount = 0;

protected:
    bool OnInitDialog() override {
        caption = WindowText(GetSafeHwnd());
        style = ::GetWindowLongA(GetSafeHwnd(), GWL_STYLE);
        owner = ::GetWindow(GetSafeHwnd(), GW_OWNER);
        // Timer messages are delivered by a message loop, so the callback waits until the modal
        // loop is dispatching.
        SetTimer(1, 1);
        return Dialog::OnInitDialog();
    }
    void OnOK() override {
        ++okCount;
        Dialog::OnOK();
    }
    intptr_t WindowProc(const Message& m) override { return Dispatch(*this, kTable, m); }

private:
    intptr_t OnTimer(const Message&) {
        // Stopped before the callback runs, so a callback that lets messages through is not
        // entered a second time.
        KillTimer(1);
        ownerEnabled = ::IsWindowEnabled(owner) != FALSE;
        if (whileRunning) whileRunning(*this);
        return 0;
    }
    static constexpr platform::MessageEntry<ModalProbe> kTable[] = {
        platform::OnMessage(platform::kWmTimer, &ModalProbe::OnTimer),
    };
};

class ModalDialogTest : public ::testing::Test {
protected:
    // The viewer is a child of the host window, which must exist first; the members are declared
    // in that order and destroyed in reverse.
    void SetUp() override { ASSERT_TRUE(viewer.Create(host.Get())); }

    HostWindow host;
    Dialog viewer{IDD_FISHEYE_VIEWER, nullptr};
};

TEST_F(ModalDialogTest, RunsTemplate155OwnedByTheViewersWindowUntilEndDialog) {
    ModalProbe modal(&viewer);
    // 42 is no button's id, so getting it back shows that DoModal returns the value given to
    // EndDialog.
    modal.whileRunning = [](ModalProbe& self) { self.EndDialog(42); };
    EXPECT_EQ(modal.DoModal(), 42);
    EXPECT_EQ(modal.caption, IDD_IMAGE_ALIGNMENT_CAPTION);
    EXPECT_EQ(modal.style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME),
              static_cast<LONG>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME));
    // A child window cannot own a popup; the system gives it to the viewer's top-level window.
    EXPECT_EQ(modal.owner, host.Get());
    // The first was noted while the loop ran, the second is asked now: the owner is disabled for
    // the dialog's duration and enabled again afterwards.
    EXPECT_FALSE(modal.ownerEnabled);
    EXPECT_TRUE(::IsWindowEnabled(host.Get()));
    EXPECT_EQ(modal.GetSafeHwnd(), nullptr);
}

TEST_F(ModalDialogTest, TheOkAndCancelButtonsEndTheDialogWithTheirIds) {
    struct Case {
        int button;
        const char* label;
        bool isDefault;
    };
    for (const Case c : {Case{IDOK, "OK", true}, Case{IDCANCEL, "Cancel", false}}) {
        ModalProbe modal(&viewer);
        std::string label;
        LONG buttonStyle = 0;
        modal.whileRunning = [&](ModalProbe& self) {
            const HWND button = self.GetDlgItem(c.button);
            // Label and style are taken before the click, because SendMessage handles the click at
            // once and that ends the dialog.
            label = WindowText(button);
            buttonStyle = ::GetWindowLongA(button, GWL_STYLE);
            ::SendMessageA(button, BM_CLICK, 0, 0);
        };
        EXPECT_EQ(modal.DoModal(), c.button) << c.label;
        EXPECT_EQ(label, c.label);
        // The low four bits of a button's style hold its type, so the other style bits are masked
        // off before the comparison.
        EXPECT_EQ((buttonStyle & 0x0F) == BS_DEFPUSHBUTTON, c.isDefault) << c.label;
        EXPECT_EQ(modal.okCount, c.button == IDOK ? 1 : 0) << c.label;
    }
}

TEST_F(ModalDialogTest, EscapeAndCloseCancel) {
    for (const UINT message : {WM_KEYDOWN, WM_CLOSE}) {
        ModalProbe modal(&viewer);
        modal.whileRunning = [message](ModalProbe& self) {
            // The key goes to the OK button and is posted, not sent: dialog keys are translated as
            // the loop fetches messages, and a sent message would bypass that.
            if (message == WM_KEYDOWN)
                ::PostMessageA(self.GetDlgItem(IDOK), WM_KEYDOWN, VK_ESCAPE, 0);
            else
                ::PostMessageA(self.GetSafeHwnd(), WM_CLOSE, 0, 0);
        };
        EXPECT_EQ(modal.DoModal(), IDCANCEL) << message;
    }
}

// Centred over the host's window while that is on the screen; on the
// middle of the work area when it is not.
TEST_F(ModalDialogTest, CentreOverOwnerStandsOverTheHostWindowOnTheScreen) {
    RECT work{};
    ASSERT_TRUE(::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    for (const POINT hostAt : {POINT{work.left + 40, work.top + 30}, POINT{-5000, -5000}}) {
        ASSERT_TRUE(::MoveWindow(host.Get(), hostAt.x, hostAt.y, 700, 560, FALSE));
        ModalProbe modal(&viewer);
        RECT dialog{}, hostRect{};
        modal.whileRunning = [&](ModalProbe& self) {
            // Both steps need the live window, so the rectangle is noted before EndDialog.
            self.CentreOverOwner();
            ::GetWindowRect(self.GetSafeHwnd(), &dialog);
            self.EndDialog(IDCANCEL);
        };
        modal.DoModal();
        ::GetWindowRect(host.Get(), &hostRect);
        const RECT& around = hostAt.x < 0 ? work : hostRect;
        // Left plus right is twice the centre, so no halving is needed, and a difference of 1 is
        // the half pixel lost when odd and even widths meet.
        EXPECT_NEAR(dialog.left + dialog.right, around.left + around.right, 1) << hostAt.x;
        EXPECT_NEAR(dialog.top + dialog.bottom, around.top + around.bottom, 1) << hostAt.x;
    }
}

// No window is created, so the loop never starts; -1 cannot be mistaken for a button's id.
TEST_F(ModalDialogTest, AMissingTemplateGivesMinusOne) {
    Dialog missing(999, &viewer);
    EXPECT_EQ(missing.DoModal(), -1);
}

}  // namespace
}  // namespace zub::test
