// Panning, tilting and zooming the views with the mouse, and the hand-over
// between the user and AutoPan.
#include <cstring>

#include "camera_fixture.h"

namespace zub::test {
namespace {

using namespace platform;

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
    intptr_t Wheel(int delta) {
        return ZubHeadless_SendMessage(m_window, kWmMouseWheel, static_cast<uintptr_t>(delta) << 16, 0);
    }
    int32_t& G(const char* name) { return Global<int32_t>(name); }
};

TEST_F(ComponentTest, APressBeforeTheFirstFrameDoesNothing) {
    ZF_HWND window = Open();
    ZubHeadless_SendMessage(window, kWmLButtonDown, 1, MakeLParam(100, 100));
    EXPECT_FALSE(Global<bool>("g_bLButtonDown"));
    EXPECT_FALSE(Global<bool>("g_bDragging"));
    EXPECT_EQ(Global<int32_t>("g_nDownX"), 160);
}

TEST_F(MouseTest, M1PressesSelectTheViewUnderThePointer) {
    struct HitCase {
        int x, y, active, hit;
    };
    // In order: view 3, the gap (nothing changes), view 1, view 4, view 6.
    const HitCase cases[] = {{330, 250, 3, 3}, {322, 100, 3, 3}, {645, 240, 1, 1}, {0, 485, 4, 4}, {100, 100, 6, 6}};
    for (const HitCase& c : cases) {
        Press(c.x, c.y);
        Release(c.x, c.y);
        EXPECT_EQ(G("g_nActiveView"), c.active) << c.x << "," << c.y;
        EXPECT_EQ(G("g_nHitView"), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(G("g_nDownX"), c.x);
    }
}

TEST_F(MouseTest, PressingViewSixStopsAutoPanAndTimerOne) {
    ASSERT_EQ(ZubHeadless_CountTimers(), 2);
    Press(100, 100);
    EXPECT_FALSE(Global<bool>("g_bAutoPan"));
    EXPECT_EQ(ZubHeadless_CountTimers(), 1);
    Release(100, 100);
    // In M1 AutoPan stays stopped; the next frame starts timer 1 again.
    Frame();
    EXPECT_FALSE(Global<bool>("g_bAutoPan"));
    EXPECT_EQ(ZubHeadless_CountTimers(), 2);
}

TEST_F(MouseTest, ViewOneWrapsAroundTheTurn) {
    struct DragCase {
        int dx, x;
    };
    // From the home position 250: 700 right, 300 left, 890 left (to -640).
    const DragCase cases[] = {{700, 310}, {-300, 590}, {-890, 640}};
    for (const DragCase& c : cases) {
        G("g_nDrag1X") = 0;
        Drag(400, 100, c.dx, 0);
        EXPECT_EQ(G("g_nCurX"), c.x) << c.dx;
        EXPECT_EQ(G("g_nView1X"), c.x) << c.dx;
        EXPECT_EQ(G("g_nCurY"), 540);
    }
}

TEST_F(MouseTest, VerticalDragIsLimitedByTheZoomStep) {
    struct TiltCase {
        int zoom, dy, y;
    };
    const TiltCase cases[] = {{0, 100, 565}, {0, -100, 540}, {28, -100, 512}, {28, 10, 550}};
    for (const TiltCase& c : cases) {
        G("g_nZoom3") = c.zoom;
        G("g_nDrag3Y") = 0;
        Drag(400, 300, 0, c.dy);
        EXPECT_EQ(G("g_nView3Y"), c.y) << c.zoom << " " << c.dy;
    }
    // Drag beyond a limit is not stored: turning back moves at once.
    G("g_nZoom3") = 0;
    G("g_nDrag3Y") = 0;
    Drag(400, 300, 0, 100);
    Drag(400, 300, 0, -10);
    EXPECT_EQ(G("g_nView3Y"), 555);
}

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
    EXPECT_EQ(G("g_nActiveView"), 6);
    const int32_t dragged = G("g_nCurX");
    Command(ID_AUTOPAN_ON);
    Frame();
    EXPECT_EQ(G("g_nAutoPanX"), dragged + 4);
    EXPECT_EQ(G("g_nActiveView"), 0);
}

TEST_F(MouseTest, M2StripPickAimsTheViewPressedBefore) {
    Command(ID_MODE_M2);
    Frame();
    Press(400, 100);
    Release(400, 100);
    ASSERT_EQ(G("g_nHitView"), 1);
    Press(200, 380);
    EXPECT_TRUE(Global<bool>("g_bPanoPick"));
    EXPECT_EQ(G("g_nDownY"), 400);
    EXPECT_EQ(G("g_nCurX"), 200);
    EXPECT_EQ(G("g_nCurY"), 400);
    EXPECT_EQ(G("g_nView1X"), 200);
    EXPECT_EQ(G("g_nView1Y"), 400);
    EXPECT_EQ(G("g_nPickX"), 200);
    EXPECT_EQ(G("g_nPickY"), 400);
    Release(200, 380);
    // A later drag of view 1 starts from the pick.
    Drag(400, 100, 30, 0);
    EXPECT_EQ(G("g_nView1X"), 230);
    EXPECT_EQ(G("g_nView1Y"), 400);
}

TEST_F(MouseTest, M2StripPickBeforeAnyViewOnlyMovesTheCurrentPosition) {
    Command(ID_MODE_M2);
    Press(300, 450);
    EXPECT_EQ(G("g_nCurX"), 300);
    EXPECT_EQ(G("g_nCurY"), 450);
    EXPECT_EQ(G("g_nHitView"), 0);
    EXPECT_EQ(G("g_nView1X"), 250);
}

TEST_F(MouseTest, M2VerticalLimitsFollowViewOnesZoom) {
    Command(ID_MODE_M2);
    for (int zoom : {0, 5}) {
        G("g_nZoom1") = zoom;
        G("g_nDrag6Y") = 0;
        Drag(100, 100, 0, -300);
        EXPECT_EQ(G("g_nCurY"), 400 + 4 * zoom);
        Drag(100, 100, 0, 300);
        EXPECT_EQ(G("g_nCurY"), 520);
    }
}

TEST_F(MouseTest, WheelStepsAreWholeNotchesWithinTheRange) {
    Press(400, 100);
    Release(400, 100);
    struct WheelCase {
        int delta, zoom;
    };
    const WheelCase cases[] = {{120, 1}, {240, 3}, {60, 3}, {-120, 2}, {-600, 0}, {120 * 40, 28}};
    for (const WheelCase& c : cases) {
        Wheel(c.delta);
        EXPECT_EQ(G("g_nZoom1"), c.zoom) << c.delta;
    }
    EXPECT_EQ(G("g_nZoom6"), 0);
}

TEST_F(MouseTest, TheWheelBeforeAnyPressChangesNothing) {
    Wheel(240);
    for (const char* zoom : {"g_nZoom1", "g_nZoom3", "g_nZoom4", "g_nZoom6"}) EXPECT_EQ(G(zoom), 0) << zoom;
}

TEST_F(MouseTest, M3IgnoresTheMouse) {
    Command(ID_MODE_M3);
    const int32_t curX = G("g_nCurX");
    Press(100, 100);
    EXPECT_TRUE(Global<bool>("g_bLButtonDown"));
    EXPECT_FALSE(Global<bool>("g_bDragging"));
    Move(300, 200);
    Release(300, 200);
    EXPECT_EQ(G("g_nCurX"), curX);
    EXPECT_EQ(G("g_nHitView"), 0);
    G("g_nHitView") = 1;
    EXPECT_EQ(Wheel(120), 0);
    EXPECT_EQ(G("g_nZoom1"), 0);
}

TEST_F(MouseTest, HitRectanglesScaleWithTheWindow) {
    Resize(1440, 540);
    Frame();
    ASSERT_EQ(Global<float>("g_fScaleX"), 2.0f);
    struct HitCase {
        int x, y, view;
    };
    const HitCase cases[] = {{650, 245, 3}, {1290, 485, 3}, {649, 245, 0}, {1291, 485, 0}, {650, 244, 0}};
    for (const HitCase& c : cases) {
        G("g_nHitView") = 0;
        G("g_nActiveView") = 0;
        Press(c.x, c.y);
        Release(c.x, c.y);
        EXPECT_EQ(G("g_nHitView"), c.view) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace zub::test
