// Panning, tilting and zooming the views with the mouse, and the hand-over
// between the user and AutoPan.
#include <cstring>

#include "camera_fixture.h"

namespace zub::test {
namespace {

using namespace platform;

// A viewer that has already taken two frames, plus helpers that send the mouse messages straight
// to its window. The frames come first because a press before the first frame does nothing.
class MouseTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        Frame();
        Frame();
    }
    void Send(unsigned message, int x, int y, uintptr_t wParam = 0) {
        ZubHeadless_SendMessage(m_window, message, wParam, MakeLParam(x, y));
    }
    void Press(int x, int y) { Send(kWmLButtonDown, x, y, 1); }
    void Release(int x, int y) { Send(kWmLButtonUp, x, y); }
    void Move(int x, int y) { Send(kWmMouseMove, x, y); }
    // Press at one point and drag by (dx, dy).
    void Drag(int x, int y, int dx, int dy) {
        Move(x, y);
        Press(x, y);
        Move(x + dx, y + dy);
        Release(x + dx, y + dy);
    }
    // The delta travels in the high word of wParam. A negative one survives the cast and the
    // shift: for -120 the word is 0xFF88, which reads as -120 in 16 bits. The position is sent as
    // 0, so the view that zooms is the one pressed before, not the one under the pointer.
    intptr_t Wheel(int delta) {
        return ZubHeadless_SendMessage(m_window, kWmMouseWheel, static_cast<uintptr_t>(delta) << 16, 0);
    }
};

TEST_F(ComponentTest, APressBeforeTheFirstFrameDoesNothing) {
    ZF_HWND window = Open();
    ZubHeadless_SendMessage(window, kWmLButtonDown, 1, MakeLParam(100, 100));
    EXPECT_FALSE(State().lButtonDown);
    EXPECT_FALSE(State().dragging);
    EXPECT_EQ(State().down.x, 160);
}

TEST_F(MouseTest, M1PressesSelectTheViewUnderThePointer) {
    struct HitCase {
        int x, y;
        View active, hit;
    };
    // In order: view 3, the gap (nothing changes), view 1, view 4, view 6.
    const HitCase cases[] = {{330, 250, View::k3, View::k3},
                             {322, 100, View::k3, View::k3},
                             {645, 240, View::k1, View::k1},
                             {0, 485, View::k4, View::k4},
                             {100, 100, View::k6, View::k6}};
    for (const HitCase& c : cases) {
        Press(c.x, c.y);
        Release(c.x, c.y);
        EXPECT_EQ(State().activeView, c.active) << c.x << "," << c.y;
        EXPECT_EQ(State().hitView, c.hit) << c.x << "," << c.y;
        // The place of the press is recorded even in the gap, where no view is selected.
        EXPECT_EQ(State().down.x, c.x);
    }
}

TEST_F(MouseTest, PressingViewSixStopsAutoPanAndTimerOne) {
    ASSERT_EQ(ZubHeadless_CountTimers(), 2);
    Press(100, 100);
    EXPECT_FALSE(State().autoPan);
    EXPECT_EQ(ZubHeadless_CountTimers(), 1);
    Release(100, 100);
    // In M1 AutoPan stays stopped; the next frame starts timer 1 again.
    Frame();
    EXPECT_FALSE(State().autoPan);
    EXPECT_EQ(ZubHeadless_CountTimers(), 2);
}

TEST_F(MouseTest, ViewOneWrapsAroundTheTurn) {
    struct DragCase {
        int dx, x;
    };
    // From the home position 250: 700 right, 300 left, 890 left (to -640).
    const DragCase cases[] = {{700, 310}, {-300, 590}, {-890, 640}};
    // One turn is 640: 250 + 700 = 950 ends at 310 and 250 - 300 = -50 at 590. Exactly -640 ends
    // at 640 and not at 0.
    for (const DragCase& c : cases) {
        // Clearing the stored drag puts the view back at 250, so the cases do not add up.
        State().views.view1.drag.x = 0;
        Drag(400, 100, c.dx, 0);
        EXPECT_EQ(State().cur.x, c.x) << c.dx;
        EXPECT_EQ(State().views.view1.position.x, c.x) << c.dx;
        EXPECT_EQ(State().cur.y, 540);
    }
}

TEST_F(MouseTest, VerticalDragIsLimitedByTheZoomStep) {
    struct TiltCase {
        int zoom, dy, y;
    };
    // The start is 540. The lower limit is 540 less the zoom, so step 28 allows 512, while the
    // upper one stops the drag at 565.
    const TiltCase cases[] = {{0, 100, 565}, {0, -100, 540}, {28, -100, 512}, {28, 10, 550}};
    for (const TiltCase& c : cases) {
        State().views.view3.zoom = c.zoom;
        State().views.view3.drag.y = 0;
        Drag(400, 300, 0, c.dy);
        EXPECT_EQ(State().views.view3.position.y, c.y) << c.zoom << " " << c.dy;
    }
    // Drag beyond a limit is not stored: turning back moves at once.
    State().views.view3.zoom = 0;
    State().views.view3.drag.y = 0;
    Drag(400, 300, 0, 100);
    // Had the full 100 been stored, the view would stand at 540 + 90, still beyond the limit, and
    // would not move. Stored as 25, it goes from 565 to 555.
    Drag(400, 300, 0, -10);
    EXPECT_EQ(State().views.view3.position.y, 555);
}

// No frame is processed between the two pictures, so the change in view 1 comes from the drag
// itself.
TEST_F(MouseTest, ADragRedrawsOnlyTheDraggedView) {
    const Pixels before = Screen();
    Drag(400, 100, 80, 0);
    const Pixels after = Screen();
    bool changed = false;
    for (int y = 0; y < 240 && !changed; ++y) changed = std::memcmp(before.At(325, y), after.At(325, y), 320 * 3) != 0;
    EXPECT_TRUE(changed);
    for (int y = 245; y < 485; ++y) ASSERT_EQ(std::memcmp(before.At(0, y), after.At(0, y), 645 * 3), 0) << y;
}

TEST_F(MouseTest, DraggingViewSixHandsItsDirectionToAutoPan) {
    Drag(100, 100, 40, 0);
    EXPECT_EQ(State().activeView, View::k6);
    const int32_t dragged = State().cur.x;
    Command(ID_AUTOPAN_ON);
    Frame();
    // AutoPan goes on from where the user left the view, one step of 4 further after one frame,
    // and does not jump back to its earlier direction.
    EXPECT_EQ(State().views.view6.position.x, dragged + 4);
    EXPECT_EQ(State().activeView, View::kNone);
}

TEST_F(MouseTest, M2StripPickAimsTheViewPressedBefore) {
    Command(ID_MODE_M2);
    Frame();
    Press(400, 100);
    Release(400, 100);
    ASSERT_EQ(State().hitView, View::k1);
    // The press at 380 lies above the limit of 400 that holds at zoom 0, so every stored row is
    // 400. The pick moves view 1 because that was the last view pressed.
    Press(200, 380);
    EXPECT_TRUE(State().panoPick);
    EXPECT_EQ(State().down.y, 400);
    EXPECT_EQ(State().cur.x, 200);
    EXPECT_EQ(State().cur.y, 400);
    EXPECT_EQ(State().views.view1.position.x, 200);
    EXPECT_EQ(State().views.view1.position.y, 400);
    EXPECT_EQ(State().pick.x, 200);
    EXPECT_EQ(State().pick.y, 400);
    Release(200, 380);
    // A later drag of view 1 starts from the pick.
    Drag(400, 100, 30, 0);
    EXPECT_EQ(State().views.view1.position.x, 230);
    EXPECT_EQ(State().views.view1.position.y, 400);
}

TEST_F(MouseTest, M2StripPickBeforeAnyViewOnlyMovesTheCurrentPosition) {
    Command(ID_MODE_M2);
    Press(300, 450);
    EXPECT_EQ(State().cur.x, 300);
    EXPECT_EQ(State().cur.y, 450);
    EXPECT_EQ(State().hitView, View::kNone);
    EXPECT_EQ(State().views.view1.position.x, 250);
}

TEST_F(MouseTest, M2VerticalLimitsFollowViewOnesZoom) {
    Command(ID_MODE_M2);
    for (int zoom : {0, 5}) {
        State().views.view1.zoom = zoom;
        State().views.view6.drag.y = 0;
        Drag(100, 100, 0, -300);
        // The drag starts in view 6, but view 1's zoom sets the upper edge: 400 at step 0 and 420
        // at step 5. The lower edge stays at 520.
        EXPECT_EQ(State().cur.y, 400 + 4 * zoom);
        Drag(100, 100, 0, 300);
        EXPECT_EQ(State().cur.y, 520);
    }
}

TEST_F(MouseTest, WheelStepsAreWholeNotchesWithinTheRange) {
    Press(400, 100);
    Release(400, 100);
    struct WheelCase {
        int delta, zoom;
    };
    // The steps add up from case to case. The half notch of 60 is dropped and not saved: the -120
    // after it goes from 3 to 2. Five notches down stop at 0 and forty up at 28.
    const WheelCase cases[] = {{120, 1}, {240, 3}, {60, 3}, {-120, 2}, {-600, 0}, {120 * 40, 28}};
    for (const WheelCase& c : cases) {
        Wheel(c.delta);
        EXPECT_EQ(State().views.view1.zoom, c.zoom) << c.delta;
    }
    EXPECT_EQ(State().views.view6.zoom, 0);
}

TEST_F(MouseTest, TheWheelBeforeAnyPressChangesNothing) {
    Wheel(240);
    for (View view : {View::k1, View::k3, View::k4, View::k6}) EXPECT_EQ(State().views[view].zoom, 0);
}

TEST_F(MouseTest, M3IgnoresTheMouse) {
    Command(ID_MODE_M3);
    const int32_t curX = State().cur.x;
    Press(100, 100);
    EXPECT_TRUE(State().lButtonDown);
    EXPECT_FALSE(State().dragging);
    Move(300, 200);
    Release(300, 200);
    EXPECT_EQ(State().cur.x, curX);
    EXPECT_EQ(State().hitView, View::kNone);
    // A selected view is forced here, so it is the mode that stops the wheel and not the lack of a
    // view.
    State().hitView = View::k1;
    EXPECT_EQ(Wheel(120), 0);
    EXPECT_EQ(State().views.view1.zoom, 0);
}

TEST_F(MouseTest, HitRectanglesScaleWithTheWindow) {
    Resize(1440, 540);
    // The scale follows the window with the next processed frame, so the presses need this one
    // first.
    Frame();
    ASSERT_EQ(State().scaleX, 2.0f);
    struct HitCase {
        int x, y;
        View view;
    };
    // At scale 2 the columns 325 to 645 become 650 to 1290, both edges included; the rows keep
    // scale 1, so 245 hits and 244 does not.
    const HitCase cases[] = {{650, 245, View::k3},
                             {1290, 485, View::k3},
                             {649, 245, View::kNone},
                             {1291, 485, View::kNone},
                             {650, 244, View::kNone}};
    for (const HitCase& c : cases) {
        State().hitView = View::kNone;
        State().activeView = View::kNone;
        Press(c.x, c.y);
        Release(c.x, c.y);
        EXPECT_EQ(State().hitView, c.view) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace zub::test
