// View extraction's accepted positions per mode, and AutoPan: its steps, its
// wrap, and the hand-over with the user.
#include <cstring>

#include "camera_fixture.h"

namespace zub::test {
namespace {

using namespace platform;

// Drives a viewer fed by a 640 x 480 camera and checks how view 6 turns by itself, how that turn
// shares the view with the mouse, and which positions a cut is made at. Tests advance through
// Frame(), which feeds one picture and runs one tick, then read or set positions in State().
// Send() delivers mouse messages between frames, so a press or drag is already in force at the
// next tick. The camera is replaced in SetUp before any frame, because the first Frame() hands
// that camera's circle to the viewer.
class AutoPanTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        m_camera = synth::SyntheticCamera({640, 480, 240, 320, 240});
    }
    void Send(unsigned message, int x, int y) { ZubHeadless_SendMessage(m_window, message, 1, MakeLParam(x, y)); }
};

// View 6 starts at x = 90, so tick n leaves it at 90 + 4n: 94 after the first, 638 after the
// 137th. The next step gives 642, which wraps by 640 to 2 rather than restarting at 0.
TEST_F(AutoPanTest, StepsFourUnitsAndWrapsAroundTheTurn) {
    Frame();
    EXPECT_EQ(State().views.view6.position.x, 94);
    EXPECT_EQ(State().views.view6.position.y, 540);
    for (int tick = 2; tick <= 137; ++tick) Frame();
    EXPECT_EQ(State().views.view6.position.x, 638);
    Frame();
    EXPECT_EQ(State().views.view6.position.x, 2);
}

// Choosing M3 leaves the views uninitialised here, so turning AutoPan on must not move view 6 from
// its start at (90, 540).
TEST_F(AutoPanTest, StaysHomeWhileTheViewsAreNotInitialised) {
    Frame();
    Command(ID_MODE_M3);
    Command(ID_AUTOPAN_ON);
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_EQ(State().views.view6.position.x, 90);
        EXPECT_EQ(State().views.view6.position.y, 540);
    }
}

TEST_F(AutoPanTest, HoldingViewSixPausesItInM2) {
    Frame();
    Command(ID_MODE_M2);
    Frame();
    Send(kWmMouseMove, 100, 100);
    Send(kWmLButtonDown, 100, 100);
    Send(kWmMouseMove, 120, 100);
    // The dragged position is kept here because the turn has to go on from it after the release,
    // not from where AutoPan last stood.
    const int32_t held = State().cur.x;
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_TRUE(State().autoPan);
        EXPECT_EQ(State().activeView, View::k6);
    }
    Send(kWmLButtonUp, 120, 100);
    Frame();
    EXPECT_EQ(State().views.view6.position.x, held + 4);
    EXPECT_EQ(State().activeView, View::kNone);
}

TEST_F(AutoPanTest, TakesOverAStripPickAimedAtViewSix) {
    Frame();
    Command(ID_MODE_M2);
    Frame();
    Send(kWmLButtonDown, 100, 100);
    Send(kWmLButtonUp, 100, 100);
    Send(kWmLButtonDown, 300, 450);
    Send(kWmLButtonUp, 300, 450);
    // The first click made view 6 the target of strip picks; the second, at (300, 450), is still
    // waiting for a tick.
    ASSERT_TRUE(State().panoPick);
    ASSERT_EQ(State().hitView, View::k6);
    Frame();
    // One tick takes the picked x of 300, adds the step of 4 and clears the pick.
    EXPECT_EQ(State().views.view6.position.x, 304);
    EXPECT_EQ(State().views.view6.position.y, 450);
    EXPECT_FALSE(State().panoPick);
}

struct PositionCase {
    unsigned mode;
    int32_t x, y;
    bool accepted;
};

class AcceptedPositionTest : public AutoPanTest, public ::testing::WithParamInterface<PositionCase> {};

// A position outside the mode's window leaves the cut as it was.
TEST_P(AcceptedPositionTest, ExtractsOnlyInsideTheModesWindow) {
    const PositionCase c = GetParam();
    UseExactChain();
    Frame();
    Frame();
    Command(c.mode);
    ViewerCore& v = Core();
    ByteBuffer* cut = &v.m_pCut2;
    if (c.mode == ID_MODE_M1) {
        State().views.view4.position.x = c.x;
        State().views.view4.position.y = c.y;
    } else if (c.mode == ID_MODE_M2) {
        State().views.view1.position.x = c.x;
        State().views.view1.position.y = c.y;
    } else {
        // M3 extracts only for AutoPan, which steps 4 units first.
        cut = &v.m_pCut1;
        Command(ID_AUTOPAN_ON);
        State().viewsInit = true;
        // The step comes before the range check, so the case's x is where the view lands: for x =
        // 3 it starts at -1.
        State().views.view6.position.x = c.x - 4;
        State().views.view6.position.y = c.y;
    }
    // Marks the cut with 7s after the earlier frames have filled it; a single differing byte
    // afterwards shows that the tick extracted.
    std::memset(cut->get(), 7, cut->size());
    Frame();
    const bool untouched = std::all_of(cut->get(), cut->get() + cut->size(), [](uint8_t b) { return b == 7; });
    EXPECT_EQ(untouched, !c.accepted) << c.x << "," << c.y;
}

// The pairs sit on both sides of each limit: M1 takes x 0 to 639 and y 511 to 569, M2 x 3 to 642
// and y 346 to 544. M3 stops at 639 here because a step to 642 would wrap to 2.
INSTANTIATE_TEST_SUITE_P(
    Modes, AcceptedPositionTest,
    ::testing::Values(PositionCase{ID_MODE_M1, 0, 511, true}, PositionCase{ID_MODE_M1, 639, 569, true},
                      PositionCase{ID_MODE_M1, -1, 540, false}, PositionCase{ID_MODE_M1, 640, 540, false},
                      PositionCase{ID_MODE_M1, 320, 510, false}, PositionCase{ID_MODE_M1, 320, 570, false},
                      PositionCase{ID_MODE_M2, 3, 346, true}, PositionCase{ID_MODE_M2, 642, 544, true},
                      PositionCase{ID_MODE_M2, 2, 400, false}, PositionCase{ID_MODE_M2, 643, 400, false},
                      PositionCase{ID_MODE_M2, 320, 345, false}, PositionCase{ID_MODE_M2, 320, 545, false},
                      PositionCase{ID_MODE_M3, 3, 346, true}, PositionCase{ID_MODE_M3, 639, 544, true},
                      PositionCase{ID_MODE_M3, 2, 400, false}, PositionCase{ID_MODE_M3, 320, 545, false}));

}  // namespace
}  // namespace zub::test
