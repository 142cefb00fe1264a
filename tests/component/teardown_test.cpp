// The host tears the viewer down inside one of its callbacks or while a menu
// or dialog of the viewer is up: the open loop ends as by dismissing the menu
// or by Cancel, the viewer goes, and nothing reaches the host afterwards.
#include <functional>
#include <string>

#include "camera_fixture.h"
#include "host_double.h"

namespace zub::test {
namespace {

using namespace platform;

// A host that runs an action inside its callbacks.
class TearingHost : public HostDouble {
public:
    using HostDouble::HostDouble;
    ZF_HMENU FISHEYE_HOSTCALL GetContextMenu(bool bReserved, ZF_HWND* phTarget) override {
        const ZF_HMENU result = HostDouble::GetContextMenu(bReserved, phTarget);
        if (duringGetContextMenu) duringGetContextMenu();
        return result;
    }
    int32_t FISHEYE_HOSTCALL Notify(int32_t nReserved, int32_t nKind, int32_t nLength,
                                    const FisheyeAlignInfo* pInfo) override {
        HostDouble::Notify(nReserved, nKind, nLength, pInfo);
        if (duringNotify) duringNotify();
        return 0;
    }
    std::function<void()> duringGetContextMenu, duringNotify;
};

enum class Where { GetContextMenu, MenuLoop, AlignmentDialog, Notify };
enum class How { DestroyWnd, Release, DestroyHostWindow };

struct TeardownCase {
    Where where;
    How how;
};

std::string NameOf(const TeardownCase& c) {
    static const char* const kWhere[] = {"InGetContextMenu", "InTheMenuLoop", "InTheAlignmentDialog", "InNotify"};
    static const char* const kHow[] = {"DestroyWnd", "Release", "HostWindowDestroyed"};
    return std::string(kHow[static_cast<int>(c.how)]) + kWhere[static_cast<int>(c.where)];
}

constexpr unsigned kHostCommand = 40001;

class TeardownTest : public CameraTest, public ::testing::WithParamInterface<TeardownCase> {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        m_tearingHost = std::make_unique<TearingHost>(m_host);
        m_tearingHost->menu = ZubHeadless_CreatePopupMenu();
        ZubHeadless_AppendMenuItem(m_tearingHost->menu, "Host entry", kHostCommand);
        m_fisheye->SetHost(m_tearingHost.get());
    }
    void TearDown() override {
        ZubHeadless_DestroyMenu(m_tearingHost->menu);
        m_tearingHost.reset();
        CameraTest::TearDown();
    }
    // The host's teardown, and what the host had heard until then.
    void TearDownViewer() {
        ASSERT_FALSE(m_tornDown);
        m_tornDown = true;
        m_notificationsAtTeardown = m_tearingHost->notifications.size();
        m_commandsAtTeardown = m_tearingHost->commands.size();
        switch (GetParam().how) {
            case How::DestroyWnd: m_fisheye->DestroyWnd(0); break;
            case How::Release:
                IFishEye_Release(m_fisheye);
                m_fisheye = nullptr;
                break;
            case How::DestroyHostWindow: ZubHeadless_DestroyWindow(m_host); break;
        }
    }
    void RightClick() { ZubHeadless_SendMessage(m_window, kWmRButtonDown, 0, MakeLParam(100, 100)); }

    std::unique_ptr<TearingHost> m_tearingHost;
    bool m_tornDown = false;
    std::size_t m_notificationsAtTeardown = 0, m_commandsAtTeardown = 0;
};

TEST_P(TeardownTest, TheLoopEndsAndNothingReachesTheHostAfterwards) {
    const TeardownCase& c = GetParam();
    Frame();
    Frame();
    const int windows = ZubHeadless_CountWindows();
    int menuShown = 0, dialogRuns = 0;
    MenuChoice menu([&](void*) -> unsigned {
        ++menuShown;
        if (c.where != Where::MenuLoop) return ID_IMAGE_ALIGNMENT;
        TearDownViewer();
        // Whatever the user picks after the viewer went is dropped.
        return ID_IMAGE_ALIGNMENT;
    });
    ModalScript dialog([&](void* d) {
        ++dialogRuns;
        ZubHeadless_SendMessage(d, kWmMouseMove, 0, MakeLParam(224, 182));
        if (c.where == Where::AlignmentDialog) {
            TearDownViewer();
            // The user goes on: the dialog shows nothing of the freed frame.
            ZubHeadless_SendMessage(d, kWmLButtonDown, 1, MakeLParam(224, 182));
            ZubHeadless_SendMessage(d, kWmMouseMove, 1, MakeLParam(250, 200));
            ZubHeadless_Advance(100);
        }
        ZubHeadless_SendMessage(d, kWmCommand, static_cast<uintptr_t>(kIdOk), 0);
    });
    if (c.where == Where::GetContextMenu) m_tearingHost->duringGetContextMenu = [this] { TearDownViewer(); };
    if (c.where == Where::Notify) m_tearingHost->duringNotify = [this] { TearDownViewer(); };

    RightClick();
    ZubHeadless_Advance(100);  // posted commands arrive, timers fire

    ASSERT_TRUE(m_tornDown);
    EXPECT_EQ(menuShown, c.where == Where::GetContextMenu ? 0 : 1);
    EXPECT_EQ(dialogRuns, c.where == Where::GetContextMenu || c.where == Where::MenuLoop ? 0 : 1);
    EXPECT_EQ(m_tearingHost->notifications.size(), m_notificationsAtTeardown);
    EXPECT_EQ(m_tearingHost->commands.size(), m_commandsAtTeardown);
    EXPECT_FALSE(ZubHeadless_IsWindow(m_window));
    EXPECT_EQ(ZubHeadless_FindWindow("Image Alignment"), nullptr);
    EXPECT_EQ(ZubHeadless_CountWindows(), windows - 2 - (c.how == How::DestroyHostWindow));
    EXPECT_EQ(ZubHeadless_CountTimers(), 0);
    // The host's menu is as it handed it over.
    EXPECT_EQ(ZubHeadless_GetMenuItemCount(m_tearingHost->menu), 1);

    // The host finishes its teardown and starts a new viewer, which runs.
    if (m_fisheye) m_fisheye->DestroyWnd(0);
    if (c.how == How::DestroyHostWindow) m_host = ZubHeadless_CreateWindow(1280, 1024);
    if (!m_fisheye) m_fisheye = IFishEye_Create();
    m_window = Open();
    Resize(720, 540);
    m_frameIndex = 0;
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_GT(Screen().LitShare(0, 0, 640, 480), 0.5);
}

std::vector<TeardownCase> AllCases() {
    std::vector<TeardownCase> cases;
    for (const Where where : {Where::GetContextMenu, Where::MenuLoop, Where::AlignmentDialog, Where::Notify})
        for (const How how : {How::DestroyWnd, How::Release, How::DestroyHostWindow}) cases.push_back({where, how});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sequences, TeardownTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<TeardownCase>& info) { return NameOf(info.param); });

}  // namespace
}  // namespace zub::test
