// Message tables bind messages and commands to handlers; what no entry takes
// gets the dialog's routing of IDOK and IDCANCEL and the default processing.
#include "headless_fixture.h"

namespace zub::platform::test {
namespace {

// Sends messages to a dialog whose WindowProc hands them to Dispatch with a static table, and to
// plain recording dialogs that rely on the base class. TableDialog logs a message, dispatches it
// and counts what its handlers receive, so a test sends something and then compares the counters.
// Sent messages take effect within the call, while a posted one, such as the Cancel that follows a
// close request, needs ZubHeadless_Advance first.
constexpr unsigned kModeCommand = 32811;
constexpr unsigned kIgnoredCommand = 32806;

class TableDialog : public RecordingDialog {
public:
    using RecordingDialog::RecordingDialog;
    int modeCommands = 0;
    int wheels = 0;
    // Chooses whether OnWheel hands the message to the default processing or answers it with 7.
    bool wheelPassesOn = false;

protected:
    intptr_t WindowProc(const Message& m) override {
        // kIdOk has an entry and kIdCancel has none, so IDOK stops here while IDCANCEL goes on to
        // the dialog's routing and OnCancel.
        static constexpr MessageEntry<TableDialog> kTable[] = {
            OnCommand(kModeCommand, &TableDialog::OnMode),
            IgnoreCommand<TableDialog>(kIgnoredCommand),
            IgnoreCommand<TableDialog>(kIdOk),
            OnMessage(kWmMouseWheel, &TableDialog::OnWheel),
        };
        // Records directly because RecordingDialog::WindowProc would also run the base processing,
        // and the message would be handled before the table saw it.
        Record(m);
        return Dispatch(*this, kTable, m);
    }

private:
    void OnMode() { ++modeCommands; }
    intptr_t OnWheel(const Message&) {
        ++wheels;
        return wheelPassesOn ? Default() : 7;
    }
};

class MessageTableTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // A failed assertion here makes gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(m_dialog.Create(m_host.Handle()));
    }
    void TearDown() override {
        // The dialog was created after the base SetUp took its counts, so it must be gone before
        // the base TearDown compares them.
        m_dialog.DestroyWindow();
        HeadlessTest::TearDown();
    }
    // Packs the id in the low word and the notification in the high word, as a real button does.
    intptr_t Command(unsigned id) { return m_dialog.SendMessage(kWmCommand, MakeWParam(id, kBnClicked), 0); }

    // As a member, the host exists before SetUp counts the windows and until after TearDown
    // compares, so it is in both counts.
    HostWindow m_host;
    TableDialog m_dialog;
};

TEST_F(MessageTableTest, CommandEntriesRunTheirHandler) {
    EXPECT_EQ(Command(kModeCommand), 0);
    EXPECT_EQ(m_dialog.modeCommands, 1);
    EXPECT_EQ(m_dialog.oks + m_dialog.cancels, 0);
}

TEST_F(MessageTableTest, IgnoredCommandsAreTakenAndNotRouted) {
    Command(kIgnoredCommand);
    Command(kIdOk);  // the table takes IDOK, so OnOK does not run
    EXPECT_EQ(m_dialog.oks, 0);
    EXPECT_EQ(m_dialog.modeCommands, 0);
}

TEST_F(MessageTableTest, CommandsOutsideTheTableReachTheDialogRouting) {
    Command(kIdCancel);
    EXPECT_EQ(m_dialog.cancels, 1);
    // 40000 is neither in the table nor a button command, so both counters keep their values.
    Command(40000);
    EXPECT_EQ(m_dialog.cancels, 1);
    EXPECT_EQ(m_dialog.oks, 0);
}

TEST_F(MessageTableTest, MessageHandlerResultIsTheMessageResult) {
    // The wheel distance travels in the high word of wParam.
    EXPECT_EQ(m_dialog.SendMessage(kWmMouseWheel, MakeWParam(0, 120), 0), 7);
    EXPECT_EQ(m_dialog.wheels, 1);
}

// The default processing of a child's wheel message passes it to the parent.
TEST_F(MessageTableTest, DefaultProcessingOfTheWheelGoesToTheParent) {
    std::vector<Event> hostEvents;
    ZubHeadless_SetWindowCallback(
        m_host.Get(),
        [](void* context, void* window, unsigned message, uintptr_t wParam, intptr_t) {
            static_cast<std::vector<Event>*>(context)->push_back({"host", static_cast<Hwnd>(window), message, wParam});
        },
        &hostEvents);
    m_dialog.wheelPassesOn = true;
    EXPECT_EQ(m_dialog.SendMessage(kWmMouseWheel, MakeWParam(0, 240), 0), 0);
    // hostEvents is local while the host lives on past this test; without this, the host's later
    // messages would be written to a dead vector.
    ZubHeadless_SetWindowCallback(m_host.Get(), nullptr, nullptr);
    ASSERT_EQ(hostEvents.size(), 1u);
    EXPECT_EQ(hostEvents[0], (Event{"host", m_host.Handle(), kWmMouseWheel, MakeWParam(0, 240)}));
}

struct DefaultCase {
    const char* name;
    unsigned message;
    uintptr_t wParam;
    int oks;
    int cancels;
};

// What the dialog manager does with the messages a dialog passes on: keys
// send the button commands, a close request posts Cancel.
TEST_F(MessageTableTest, DefaultProcessingEndsTheDialogLikeItsButtons) {
    const DefaultCase cases[] = {
        {"close", kWmClose, 0, 0, 1},
        {"escape", kWmKeyDown, kVkEscape, 0, 1},
        {"return", kWmKeyDown, kVkReturn, 1, 0},
        {"other key", kWmKeyDown, 'A', 0, 0},
        {"close box", kWmSysCommand, kScClose, 0, 1},
        {"other system command", kWmSysCommand, 0xF020, 0, 0},
        {"icon background", kWmIconEraseBkgnd, 0, 0, 0},
    };
    for (const DefaultCase& c : cases) {
        // A fresh host and dialog for each row start the counters at zero.
        HostWindow host;
        RecordingDialog dialog;
        ASSERT_TRUE(dialog.Create(host.Handle()));
        EXPECT_EQ(dialog.SendMessage(c.message, c.wParam, 0), 0) << c.name;
        // Delivers the Cancel that the close row only posts; without it that row would still count
        // 0.
        ZubHeadless_Advance(0);
        EXPECT_EQ(dialog.oks, c.oks) << c.name;
        EXPECT_EQ(dialog.cancels, c.cancels) << c.name;
    }
}

TEST_F(MessageTableTest, CloseRequestsArePostedAsCancel) {
    HostWindow host;
    RecordingDialog dialog;
    ASSERT_TRUE(dialog.Create(host.Handle()));
    dialog.SendMessage(kWmClose, 0, 0);
    EXPECT_EQ(dialog.cancels, 0) << "not before the queue runs";
    ZubHeadless_Advance(0);
    EXPECT_EQ(dialog.cancels, 1);
    EXPECT_EQ(dialog.events.back(), (Event{"dialog", dialog.GetSafeHwnd(), kWmCommand, kIdCancel}));
}

// IDOK and IDCANCEL end a dialog that is not modal by hiding it.
TEST_F(MessageTableTest, EndingADialogThatIsNotModalHidesIt) {
    HostWindow host;
    RecordingDialog dialog;
    ASSERT_TRUE(dialog.Create(host.Handle()));
    // Shown first, since otherwise the final visibility check would pass without the dialog having
    // been hidden.
    dialog.ShowWindow(kSwShow);
    dialog.SendMessage(kWmKeyDown, kVkEscape, 0);
    EXPECT_EQ(dialog.cancels, 1);
    EXPECT_TRUE(ZubHeadless_IsWindow(dialog.GetSafeHwnd()));
    EXPECT_FALSE(ZubHeadless_IsWindowVisible(dialog.GetSafeHwnd()));
}

// A click on a button sends its parent WM_COMMAND with the button's id.
TEST_F(MessageTableTest, ButtonClickReachesTheDialogAsCommand) {
    HostWindow host;
    RecordingDialog dialog;
    ASSERT_TRUE(dialog.Create(host.Handle()));
    const Hwnd button = dialog.GetDlgItem(IDC_FISHEYE_OK);
    ZubHeadless_SendMessage(button, kBmClick, 0, 0);
    ASSERT_FALSE(dialog.events.empty());
    // No Advance is needed, as the click is sent and the command arrives within that call.
    // BN_CLICKED is 0, so wParam equals the bare id.
    EXPECT_EQ(dialog.events.back(), (Event{"dialog", dialog.GetSafeHwnd(), kWmCommand, IDC_FISHEYE_OK}));
}

}  // namespace
}  // namespace zub::platform::test
