// Posted messages, host callbacks and paints, as the queue runs them.
#include <platform/graphics.h>
#include <platform/system.h>

#include <optional>

#include "headless_fixture.h"

namespace zub::platform::test {
namespace {

// Checks the order in which the queue delivers posted messages, paints and timer ticks.
// RecordHostMessage and the dialog's Record write to one shared log, so the order between windows
// can be compared as well. SetUp leaves a shown, painted dialog and an empty log; a test then
// posts, invalidates or sets timers, calls ZubHeadless_Advance to run the queue, and compares the
// log.
void RecordHostMessage(void* context, void* window, unsigned message, uintptr_t wParam, intptr_t) {
    static_cast<std::vector<Event>*>(context)->push_back({"host", static_cast<Hwnd>(window), message, wParam});
}

class PaintingDialog : public RecordingDialog {
public:
    using RecordingDialog::RecordingDialog;
    // When false, the paint handler returns without the default processing, and the window stays
    // invalid.
    bool validates = true;
    uintptr_t postOnTimer = 0;  // command posted to itself on every tick

protected:
    intptr_t WindowProc(const Message& m) override {
        // Records here and calls Dialog::WindowProc below, because going through
        // RecordingDialog::WindowProc would log the message twice.
        Record(m);
        if (m.id == kWmPaint) return validates ? Default() : 0;
        // Posted, not sent, so the command is logged after the tick that caused it.
        if (m.id == kWmTimer && postOnTimer) PostMessage(GetSafeHwnd(), kWmCommand, postOnTimer, 0);
        return Dialog::WindowProc(m);
    }
};

class QueueTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ZubHeadless_SetWindowCallback(m_host.Get(), RecordHostMessage, &log);
        ASSERT_TRUE(dialog.Create(m_host.Handle()));
        dialog.ShowWindow(kSwShow);
        ZubHeadless_Advance(0);  // the first paint
        // Drops what creating, showing and first painting the dialog logged.
        log.clear();
    }
    void TearDown() override {
        dialog.DestroyWindow();
        HeadlessTest::TearDown();
    }

    std::vector<Event> log;  // outlives the host, which reports its WM_DESTROY
    HostWindow m_host;
    // Given &log, the dialog records there and its own events vector stays empty.
    PaintingDialog dialog{IDD_FISHEYE_VIEWER, nullptr, &log};
};

TEST_F(QueueTest, PostedMessagesWaitForTheQueueAndKeepTheirOrder) {
    EXPECT_TRUE(PostMessage(m_host.Handle(), kWmCommand, 32808, 0));
    EXPECT_TRUE(PostMessage(dialog.GetSafeHwnd(), kWmCommand, 32806, 0));
    // Posts alternate between host, dialog and host, so delivery window by window would show as a
    // wrong order.
    EXPECT_TRUE(PostMessage(m_host.Handle(), kWmCommand, 0, 0));
    EXPECT_TRUE(log.empty()) << "posting delivers nothing";
    ZubHeadless_Advance(0);
    const std::vector<Event> expected = {
        {"host", m_host.Handle(), kWmCommand, 32808},
        {"dialog", dialog.GetSafeHwnd(), kWmCommand, 32806},
        {"host", m_host.Handle(), kWmCommand, 0},
    };
    EXPECT_EQ(log, expected);
}

TEST_F(QueueTest, SentMessagesReachTheHostAtOnce) {
    ZubHeadless_SendMessage(m_host.Get(), kWmCommand, 5, 0);
    const std::vector<Event> expected = {{"host", m_host.Handle(), kWmCommand, 5}};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(ZubHeadless_SetWindowCallback(dialog.GetSafeHwnd(), RecordHostMessage, &log))
        << "dialogs take their messages through their table";
}

TEST_F(QueueTest, MessagesToGoneWindowsAreDropped) {
    std::optional<HostWindow> other(std::in_place);
    const Hwnd gone = other->Handle();
    ZubHeadless_SetWindowCallback(gone, RecordHostMessage, &log);
    EXPECT_TRUE(PostMessage(gone, kWmCommand, 1, 0));
    // The command was accepted while the window lived, but destroying the window discards it, and
    // only WM_DESTROY reaches the log.
    other.reset();
    EXPECT_FALSE(PostMessage(gone, kWmCommand, 2, 0));
    EXPECT_FALSE(PostMessage(nullptr, kWmCommand, 3, 0));
    ZubHeadless_Advance(0);
    const std::vector<Event> expected = {{"host", gone, kWmDestroy, 0}};
    EXPECT_EQ(log, expected);
}

// Paints come when nothing is posted, and once per invalidation.
TEST_F(QueueTest, PaintsFollowThePostedMessages) {
    InvalidateAllWindows();
    // Posted after the invalidation, yet expected before the paint.
    PostMessage(dialog.GetSafeHwnd(), kWmCommand, 40000, 0);
    ZubHeadless_Advance(0);
    // The paint in the first Advance validated the window, so this one must add nothing.
    ZubHeadless_Advance(100);
    const std::vector<Event> expected = {
        {"dialog", dialog.GetSafeHwnd(), kWmCommand, 40000},
        {"dialog", dialog.GetSafeHwnd(), kWmPaint, 0},
    };
    EXPECT_EQ(log, expected);
}

TEST_F(QueueTest, HiddenWindowsPaintWhenShown) {
    dialog.ShowWindow(kSwHide);
    InvalidateAllWindows();
    ZubHeadless_Advance(0);
    EXPECT_EQ(CountOf(log, kWmPaint), 0);
    dialog.ShowWindow(kSwShow);
    ZubHeadless_Advance(0);
    EXPECT_EQ(CountOf(log, kWmPaint), 1);
}

// A paint handler that does not validate is asked again whenever the queue
// runs (each Advance, each tick), not endlessly.
TEST_F(QueueTest, AWindowLeftInvalidIsPaintedAgainAfterEachTick) {
    dialog.validates = false;
    // Not killed in this test: destroying the dialog in TearDown has to remove the timer, or the
    // fixture's timer count fails.
    dialog.SetTimer(1, 10);
    InvalidateAllWindows();
    ZubHeadless_Advance(0);
    EXPECT_EQ(CountOf(log, kWmPaint), 1);
    ZubHeadless_Advance(20);  // on entry, after the tick at 10, after the one at 20
    EXPECT_EQ(CountOf(log, kWmPaint), 4);
    dialog.validates = true;
    ZubHeadless_Advance(20);
    // The paint on entry validates the window, so the ticks at 30 and 40 add none: 4 + 1 = 5.
    EXPECT_EQ(CountOf(log, kWmPaint), 5);
}

TEST_F(QueueTest, APaintPassValidatesAndAPaintContextToo) {
    {
        // The window is already valid here, and a paint context is still handed out.
        const PaintDC paint(dialog.GetSafeHwnd());
        EXPECT_NE(paint.Get(), nullptr);
    }
    InvalidateAllWindows();
    { const PaintDC paint(dialog.GetSafeHwnd()); }
    ZubHeadless_Advance(0);
    // The second paint context, opened after the invalidation, used it up before the queue ran.
    EXPECT_EQ(CountOf(log, kWmPaint), 0);
}

// What a tick posts is delivered before the next timer, even one due at the
// same time.
TEST_F(QueueTest, MessagesPostedByATickComeBeforeTheNextTimer) {
    PaintingDialog other{IDD_FISHEYE_VIEWER, nullptr, &log};
    ASSERT_TRUE(other.Create(m_host.Handle()));
    dialog.postOnTimer = 32813;
    dialog.SetTimer(1, 10);
    // Both timers are due at 10; the one set first ticks first, and its posted command comes
    // before the second tick.
    other.SetTimer(2, 10);
    ZubHeadless_Advance(10);
    const std::vector<Event> expected = {
        {"dialog", dialog.GetSafeHwnd(), kWmTimer, 1},
        {"dialog", dialog.GetSafeHwnd(), kWmCommand, 32813},
        {"dialog", other.GetSafeHwnd(), kWmTimer, 2},
    };
    EXPECT_EQ(log, expected);
}

TEST_F(QueueTest, ResizingSendsTheNewClientSize) {
    dialog.MoveWindow(10, 20, 720, 540, true);
    // Only the position changes, so no second WM_SIZE is expected.
    dialog.MoveWindow(0, 0, 720, 540, false);
    ZubHeadless_Advance(0);
    const std::vector<Event> expected = {
        {"dialog", dialog.GetSafeHwnd(), kWmSize, 0},
        {"dialog", dialog.GetSafeHwnd(), kWmPaint, 0},
    };
    EXPECT_EQ(log, expected);
    // Starting at -1 shows that the expected 0 was really written.
    int x = -1, y = -1, w = -1, h = -1;
    ASSERT_TRUE(ZubHeadless_GetWindowRect(dialog.GetSafeHwnd(), &x, &y, &w, &h));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 540);
}

// A maximised child fills its parent's client area.
TEST_F(QueueTest, MaximisingAChildFillsItsParent) {
    // Makes the child smaller than its parent first, so that maximising changes its size; the
    // resize this logs is cleared.
    dialog.MoveWindow(10, 20, 100, 100, false);
    log.clear();
    dialog.ShowWindow(kSwMaximize);
    const Rect client = dialog.GetClientRect();
    // 800 by 600 is the default size of HostWindow.
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    // WM_SIZE carries 2 in wParam for a maximised window, where a plain resize carries 0.
    const std::vector<Event> expected = {{"dialog", dialog.GetSafeHwnd(), kWmSize, 2}};
    EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace zub::platform::test
