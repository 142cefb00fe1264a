// Several viewers in one process: each keeps its own state and picture
// whatever the other does, and the viewer destroyed last seeds the next one.
#include <ZubDDrawV2.h>
#include <synthcam/synthetic_camera.h>

#include <functional>
#include <memory>

#include "component_fixture.h"
#include "host_double.h"
#include "pixels.h"

namespace zub::test {
namespace {

using namespace platform;

// Two cameras of another circle and picture.
const synth::CameraParams kCameraA = {640, 480, 250, 330, 230, 8, 7};
// This circle fills the height, rows 0 to 480, while A's spans rows 20 to 480. A viewer that took
// up the other's circle would differ in both state and picture.
const synth::CameraParams kCameraB = {640, 480, 240, 320, 240, 0, 1};
// Two viewers side by side need a host window of 1440 by 540.
constexpr int kViewerWidth = 720, kViewerHeight = 540;

// A component whose viewer fills one half of the host window, fed by its own camera.
class Side {
public:
    // The window has to exist before it can be moved or given its drawing path. The path is set
    // for each viewer on its own, though Run gives both the same one.
    Side(void* host, int left, const synth::CameraParams& params, bool surface)
        : m_camera(params), m_fisheye(IFishEye_Create()) {
        window = m_fisheye->CreateWnd(0, static_cast<ZF_HWND>(host));
        const ZF_RECT rect = {left, 0, left + kViewerWidth, kViewerHeight};
        m_fisheye->MoveWnd(0, &rect);
        m_fisheye->SetDDrawMode(0, surface);
    }
    // DestroyWnd runs here even if Destroy was called before, so it has to bear a second call. The
    // component is released last, as the call goes through it.
    ~Side() {
        m_fisheye->DestroyWnd(0);
        IFishEye_Release(m_fisheye);
    }
    // The component is released in the destructor, so a copy would release it a second time.
    Side(const Side&) = delete;
    Side& operator=(const Side&) = delete;

    // The next frame; the first also hands in the camera's circle.
    void Feed() {
        const auto frame = m_camera.HostFrame(m_index++);
        const synth::CameraParams& p = m_camera.Params();
        m_fisheye->InputFrame(0, frame.data(), p.width, p.height, FISHEYE_FORMAT_BGR24);
        // The index was already raised above, so 1 means that frame 0 has just gone in. The circle
        // follows the frame it belongs to.
        if (m_index == 1) {
            const FisheyeAlignInfo info = {0, p.centreRow, p.centreCol, p.radius, p.radius, {}};
            m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, 148, &info);
        }
    }
    // Callers pass 1 as wParam while the button is held, and leave it at 0 otherwise.
    void Send(unsigned message, int x, int y, uintptr_t wParam = 0) {
        ZubHeadless_SendMessage(window, message, wParam, MakeLParam(x, y));
    }
    void Command(unsigned id) { ZubHeadless_SendMessage(window, kWmCommand, id, 0); }
    // Leaves window as it was, so Run goes on feeding this component after its viewer is gone.
    void Destroy() { m_fisheye->DestroyWnd(0); }
    IFishEye* Component() const { return m_fisheye; }

    ZF_HWND window = nullptr;

private:
    synth::SyntheticCamera m_camera;
    IFishEye* m_fisheye;
    int m_index = 0;
};

// What viewer B holds after the run: its state and its picture.
struct Outcome {
    ViewerState state;
    std::vector<uint8_t> pixels;
};

constexpr int kTicks = 8;
// Both viewers have had four frames, 0 to 3, when the action runs, and four more follow it. That
// leaves time for an effect on the other viewer to show.
constexpr int kActionTick = 3;

using Action = std::function<void(Side& a)>;

struct ActionCase {
    const char* name;
    Action act;
};

void DragViewOne(Side& a) {
    a.Send(kWmMouseMove, 400, 100);
    a.Send(kWmLButtonDown, 400, 100, 1);
    a.Send(kWmMouseMove, 460, 130, 1);
    a.Send(kWmLButtonUp, 460, 130);
}

// The wheel's turn sits in the high word of wParam; 240 is two notches of 120.
void PressViewSixAndZoom(Side& a) {
    a.Send(kWmLButtonDown, 100, 100, 1);
    a.Send(kWmLButtonUp, 100, 100);
    ZubHeadless_SendMessage(a.window, kWmMouseWheel, MakeWParam(0, 240), 0);
}

// The mode has to change first, since the points are placed for the layout of M2: a click at (420,
// 100), then a drag of 60 by 10 from (200, 420).
void PickOnTheStrip(Side& a) {
    a.Command(ID_MODE_M2);
    a.Send(kWmLButtonDown, 420, 100, 1);
    a.Send(kWmLButtonUp, 420, 100);
    a.Send(kWmLButtonDown, 200, 420, 1);
    a.Send(kWmMouseMove, 260, 430, 1);
    a.Send(kWmLButtonUp, 260, 430);
}

// The script must be in place, and stay in scope, while the command runs the dialog. It drags 17
// to the right and 11 up and closes with OK, so that viewer A really takes the new circle.
void AlignTheCircle(Side& a) {
    const ModalScript script([](void* dialog) {
        ZubHeadless_SendMessage(dialog, kWmMouseMove, 0, MakeLParam(223, 181));
        ZubHeadless_SendMessage(dialog, kWmLButtonDown, 1, MakeLParam(223, 181));
        ZubHeadless_SendMessage(dialog, kWmMouseMove, 1, MakeLParam(240, 170));
        ZubHeadless_SendMessage(dialog, kWmLButtonUp, 0, MakeLParam(240, 170));
        ZubHeadless_SendMessage(dialog, kWmCommand, kIdOk, 0);
    });
    a.Command(ID_IMAGE_ALIGNMENT);
}

class SeveralViewersTest : public ComponentTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        // The base's window is replaced by one that holds both halves, kept in m_host so that the
        // rest of the fixture works with it.
        ZubHeadless_DestroyWindow(m_host);
        m_host = ZubHeadless_CreateWindow(2 * kViewerWidth, kViewerHeight);
    }

    // Runs viewer B on the right half for kTicks frames, with viewer A on the
    // left half (when asked) getting frames of its own camera and the action.
    Outcome Run(const Action* action) {
        // A new viewer starts from the state of the one destroyed last. Without the reset each run
        // would begin where the run before it ended, and the outcomes could not be compared.
        ZubFisheyeTest_ResetInheritedState();
        const bool surface = GetParam();
        std::unique_ptr<Side> a;
        if (action) a = std::make_unique<Side>(m_host, 0, kCameraA, surface);
        Side b(m_host, kViewerWidth, kCameraB, surface);
        for (int tick = 0; tick < kTicks; ++tick) {
            if (a && a->window) a->Feed();
            b.Feed();
            // After both frames are in but before the clock moves, so the timers of this tick
            // already run with the action's effect.
            if (a && tick == kActionTick) (*action)(*a);
            ZubHeadless_Advance(33);
        }
        // Both are copied out here, because the two viewers are destroyed as the function returns.
        return {StateOf(b.Component()), ReadWindow(b.window).rgb};
    }
};

// The run without viewer A is the measure for all the others, and the match has to be exact. That
// works because the frames depend only on their index and the clock moves in fixed steps of 33.
TEST_P(SeveralViewersTest, WhatOneViewerDoesLeavesTheOtherAsItWouldBeAlone) {
    const Outcome alone = Run(nullptr);
    const ActionCase cases[] = {
        {"frames of another camera", [](Side&) {}},
        {"mode M2", [](Side& a) { a.Command(ID_MODE_M2); }},
        {"mode M3", [](Side& a) { a.Command(ID_MODE_M3); }},
        {"AutoPan off", [](Side& a) { a.Command(ID_AUTOPAN_OFF); }},
        {"drag of view 1", DragViewOne},
        {"press on view 6 and the wheel", PressViewSixAndZoom},
        {"pick on the M2 strip", PickOnTheStrip},
        {"alignment dialog", AlignTheCircle},
        {"destroyed", [](Side& a) { a.Destroy(); }},
    };
    for (const ActionCase& c : cases) {
        const Outcome beside = Run(&c.act);
        EXPECT_TRUE(beside.state == alone.state) << c.name;
        EXPECT_TRUE(beside.pixels == alone.pixels) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(DrawingPaths, SeveralViewersTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Surface" : "Bitmap"; });

TEST_F(ComponentTest, TwoViewersShareTheDisplayLibraryWithAPresenterEach) {
    // The counters belong to the shared library, so they are cleared for the numbers below to
    // cover these two viewers alone.
    ZubDDraw_ResetStats();
    // Held by pointer so that it can be destroyed in the middle of the test while b lives on.
    auto a = std::make_unique<Side>(m_host, 0, kCameraA, true);
    Side b(m_host, kViewerWidth, kCameraB, true);
    for (int tick = 0; tick < 3; ++tick) {
        a->Feed();
        b.Feed();
        ZubHeadless_Advance(33);
    }
    CFishEyeDlg& viewerA = *ZubFisheyeTest_Viewer(a->Component());
    CFishEyeDlg& viewerB = *ZubFisheyeTest_Viewer(b.Component());
    // Without this, two viewers that both had no library would pass as sharing one.
    ASSERT_NE(ViewerInside::DisplayLibrary(viewerA), nullptr);
    EXPECT_EQ(ViewerInside::DisplayLibrary(viewerA), ViewerInside::DisplayLibrary(viewerB));
    ZubDDrawStats stats;
    ZubDDraw_GetStats(&stats);
    EXPECT_EQ(stats.presentersAlive, 2);
    EXPECT_NE(ViewerInside::Presenter(viewerA).m_pPresenter, ViewerInside::Presenter(viewerB).m_pPresenter);

    a.reset();
    ZubDDraw_GetStats(&stats);
    EXPECT_EQ(stats.presentersAlive, 1);
    // Kept aside because the next ZubDDraw_GetStats overwrites stats. The count has to grow with b
    // alone, which shows that a's end did not take the library from it.
    const int32_t presented = stats.presentCalls;
    b.Feed();
    ZubHeadless_Advance(33);
    ZubDDraw_GetStats(&stats);
    EXPECT_GT(stats.presentCalls, presented);
    EXPECT_GT(ReadWindow(b.window).LitShare(0, 0, 640, 480), 0.5);
}

TEST_F(ComponentTest, TheViewerDestroyedLastSeedsTheNextOne) {
    Side a(m_host, 0, kCameraA, false);
    Side b(m_host, kViewerWidth, kCameraB, false);
    // The two viewers get different values in each field, so every value found later tells which
    // viewer it came from.
    StateOf(a.Component()).views.view1.position = {111, 541};
    StateOf(a.Component()).views.view4.zoom = 5;
    StateOf(b.Component()).views.view1.position = {222, 542};
    StateOf(b.Component()).views.view4.zoom = 9;

    a.Destroy();
    EXPECT_EQ(StateOf(b.Component()).views.view1.position, (Position{222, 542}));
    // Made while b is still alive with 222, yet it has to start from 111: what counts is the
    // viewer destroyed last, not one that is still running.
    Side c(m_host, 0, kCameraA, false);
    EXPECT_EQ(StateOf(c.Component()).views.view1.position, (Position{111, 541}));
    EXPECT_EQ(StateOf(c.Component()).views.view4.zoom, 5);

    // Now b is the last one destroyed, so d takes 222 and 9, although c still runs with the values
    // of a.
    b.Destroy();
    Side d(m_host, kViewerWidth, kCameraB, false);
    EXPECT_EQ(StateOf(d.Component()).views.view1.position, (Position{222, 542}));
    EXPECT_EQ(StateOf(d.Component()).views.view4.zoom, 9);
    // The stops and presses of a viewer go with its window.
    EXPECT_TRUE(StateOf(d.Component()).autoPan);
}

}  // namespace
}  // namespace zub::test
