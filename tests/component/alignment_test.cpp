// Fitting the fisheye circle in the Image Alignment dialog, and what the
// viewer and the host get from it.
#include <cstring>

#include "camera_fixture.h"
#include "host_double.h"

namespace zub::test {
namespace {

using namespace platform;

class AlignmentTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        m_hostDouble = std::make_unique<HostDouble>(m_host);
        m_fisheye->SetHost(m_hostDouble.get());
    }
    void TearDown() override {
        m_fisheye->DestroyWnd(0);
        m_hostDouble.reset();
        CameraTest::TearDown();
    }
    // Runs the dialog with the given moves and clicks, then OK or Cancel.
    void Align(std::function<void(void* dialog)> play, int ending) {
        ModalScript script([&](void* dialog) {
            m_dialog = dialog;
            play(dialog);
            ZubHeadless_SendMessage(dialog, kWmCommand, static_cast<uintptr_t>(ending), 0);
        });
        Command(ID_IMAGE_ALIGNMENT);
        m_runs = script.runs;
    }
    static void Move(void* dialog, int x, int y, bool held = false) {
        ZubHeadless_SendMessage(dialog, kWmMouseMove, held ? 1 : 0, MakeLParam(x, y));
    }
    static void Down(void* dialog, int x, int y) {
        ZubHeadless_SendMessage(dialog, kWmLButtonDown, 1, MakeLParam(x, y));
    }
    static void Up(void* dialog, int x, int y) { ZubHeadless_SendMessage(dialog, kWmLButtonUp, 0, MakeLParam(x, y)); }
    static std::string CursorOf(void* dialog) {
        char name[128] = {};
        ZubHeadless_GetCursorName(dialog, name, sizeof name);
        return name;
    }
    void ExpectCircle(int32_t row, int32_t col, int32_t radius) {
        CFishEyeDlg& v = Viewer();
        EXPECT_EQ(v.m_nCenterRow, row);
        EXPECT_EQ(v.m_nCenterCol, col);
        EXPECT_EQ(v.m_nRadius, radius);
        EXPECT_EQ(v.m_nRadiusV, radius);
        ASSERT_EQ(m_hostDouble->notifications.size(), 1u);
        const HostDouble::Notification& n = m_hostDouble->notifications[0];
        EXPECT_EQ(n.reserved, 0);
        EXPECT_EQ(n.kind, 1);
        EXPECT_EQ(n.length, 148);
        EXPECT_EQ(n.Info().dwReserved, 0u);
        EXPECT_EQ(n.Info().nCenterRow, row);
        EXPECT_EQ(n.Info().nCenterCol, col);
        EXPECT_EQ(n.Info().nRadius, radius);
        EXPECT_EQ(n.Info().nRadiusV, radius);
        for (uint8_t byte : n.Info().byReserved) ASSERT_EQ(byte, 0);
    }

    std::unique_ptr<HostDouble> m_hostDouble;
    void* m_dialog = nullptr;
    int m_runs = 0;
};

TEST_F(AlignmentTest, AMoveAtTheStartGivesTheReferenceCircle) {
    Frame();
    Align([](void* d) { Move(d, 10, 10); }, kIdOk);
    EXPECT_EQ(m_runs, 1);
    ExpectCircle(482, 594, 498);
    // The viewer shows M1 anew with its maps rebuilt on the next tick.
    CFishEyeDlg& v = Viewer();
    EXPECT_TRUE(v.m_bModeM1 && !v.m_bModeM2 && !v.m_bModeM3);
    EXPECT_TRUE(v.m_bNewFrame);
    EXPECT_FALSE(Global<bool>("g_bMapReady"));
    EXPECT_FALSE(Global<bool>("g_bViewsInit"));
    EXPECT_EQ(Global<float>("g_fScaleX"), 1.0f);
    EXPECT_FALSE(ZubHeadless_IsWindow(m_dialog));
    Tick();
    EXPECT_TRUE(Global<bool>("g_bMapReady"));
}

TEST_F(AlignmentTest, OkWithoutAnyMoveAppliesTheStartingCircle) {
    Frame();
    Align([](void*) {}, kIdOk);
    ExpectCircle(482, 594, 498);
}

TEST_F(AlignmentTest, RowsFollowTheFrameHeight) {
    m_camera = synth::SyntheticCamera({640, 480, 240, 320, 240});
    Frame();
    Align([](void* d) { Move(d, 10, 10); }, kIdOk);
    ExpectCircle(226, 297, 249);
}

TEST_F(AlignmentTest, CancelAppliesTheFixedCircle) {
    m_camera = synth::SyntheticCamera({640, 480, 240, 320, 240});
    Frame();
    Align([](void* d) { Move(d, 10, 10); }, kIdCancel);
    ExpectCircle(485, 597, 500);
}

TEST_F(AlignmentTest, MovingAndShrinkingTheCircle) {
    Frame();
    Align(
        [](void* d) {
            // Grab the middle and move the circle by (+10, -5).
            Move(d, 223, 181);
            EXPECT_EQ(CursorOf(d), "move");
            Down(d, 223, 181);
            Move(d, 233, 176, true);
            Up(d, 233, 176);
            EXPECT_EQ(Global<int32_t>("g_nAlgOffsetX"), 10);
            EXPECT_EQ(Global<int32_t>("g_nAlgOffsetY"), -5);
            // Take the rim left of the new centre and pull it in to 30: the
            // radius stops at 50.
            Move(d, 233 - 187, 176);
            EXPECT_EQ(CursorOf(d), "size-horizontal");
            Down(d, 233 - 187, 176);
            Move(d, 233 - 30, 176, true);
            Up(d, 233 - 30, 176);
            EXPECT_EQ(Global<int32_t>("g_nAlgRadius"), 50);
            Move(d, 400, 300);
        },
        kIdOk);
    ExpectCircle(469, 621, 133);
}

TEST_F(AlignmentTest, PointerZonesAndTheirCursors) {
    Frame();
    Align(
        [](void* d) {
            // Centre (223, 181), radius 187.
            struct ZoneCase {
                int x, y;
                const char* cursor;
            };
            const ZoneCase cases[] = {
                {223, 181, "move"},
                {223 - 181, 181, "move"},
                {223 - 182, 181, "arrow"},
                {223 - 183, 181, "size-horizontal"},
                {223 - 187, 181, "size-horizontal"},
                {223, 181 - 187, "size-vertical"},
                {223 - 192, 181, "arrow"},
                {223, 181 + 190, "size-vertical"},
            };
            for (const ZoneCase& c : cases) {
                Move(d, c.x, c.y);
                EXPECT_EQ(CursorOf(d), c.cursor) << c.x << "," << c.y;
                EXPECT_EQ(Global<bool>("g_bAlgMove"), std::string(c.cursor) == "move");
                EXPECT_EQ(Global<bool>("g_bAlgSizeH"), std::string(c.cursor) == "size-horizontal");
                EXPECT_EQ(Global<bool>("g_bAlgSizeV"), std::string(c.cursor) == "size-vertical");
            }
        },
        kIdCancel);
}

// The preview ends at row 383 (and column 479, beyond the dialog's client
// area): dots past it are not drawn, a dot on it still draws its neighbour.
TEST_F(AlignmentTest, TheDialogsClassCursorIsPutBackWhenItEnds) {
    Frame();
    const std::string before = CursorOf(m_window);
    Align(
        [](void* d) {
            Move(d, 223, 181);
            EXPECT_EQ(CursorOf(d), "move");
        },
        kIdCancel);
    EXPECT_EQ(CursorOf(m_window), before);
}

TEST_F(AlignmentTest, DotsAreClippedAtThePreviewsLowerEdge) {
    Frame();
    Align(
        [](void* d) {
            const auto white = [d](int x, int y) {
                uint8_t rgb[3] = {};
                ZubHeadless_ReadPixels(d, x, y, 1, 1, rgb);
                return rgb[0] == 255 && rgb[1] == 255 && rgb[2] == 255;
            };
            // Centre (223, 181); take the rim below it and resize.
            Move(d, 223, 181 + 187);
            Down(d, 223, 181 + 187);
            // Radius 202: the lowest dot is at row 383, its neighbour at 384.
            Move(d, 223, 181 + 202, true);
            EXPECT_TRUE(white(222, 383));
            EXPECT_TRUE(white(223, 384));
            // Radius 203: the lowest dot would be at row 384 and is not drawn.
            Move(d, 223, 181 + 203, true);
            EXPECT_FALSE(white(222, 384));
            EXPECT_FALSE(white(223, 385));
            Up(d, 223, 181 + 203);
        },
        kIdCancel);
}

TEST_F(AlignmentTest, TheDialogCapturesThePointerWhileTheButtonIsHeld) {
    Frame();
    Align(
        [](void* d) {
            Down(d, 100, 100);
            EXPECT_EQ(ZubHeadless_GetCapture(), d);
            Up(d, 100, 100);
            EXPECT_EQ(ZubHeadless_GetCapture(), nullptr);
        },
        kIdCancel);
}

TEST_F(AlignmentTest, TicksDuringTheDialogDrawNothing) {
    Frame();
    Frame();
    const Pixels before = Screen();
    Align(
        [this](void*) {
            Feed(m_camera.HostFrame(9), 1280, 1024);
            ZubHeadless_Advance(100);
        },
        kIdCancel);
    EXPECT_EQ(Screen().rgb, before.rgb);
}

TEST_F(AlignmentTest, ThePreviewShowsFramesWhoseRowsAreNotWholeWords) {
    // 642 pixels of 3 bytes: the rows of such a frame are not multiples of 4 bytes.
    const int W = 642, H = 482;
    const auto frame = NoiseFrame(W, H, 5);
    Feed(frame, W, H);
    Tick();
    // The dialog's client area is narrower than the preview.
    int clientWidth = 0, clientHeight = 0;
    std::vector<uint8_t> preview(480 * 384 * 3);
    Align(
        [&](void* d) {
            ZubHeadless_Advance(0);  // the first paint
            ZubHeadless_GetClientSize(d, &clientWidth, &clientHeight);
            clientWidth = std::min(clientWidth, 480);
            ZubHeadless_ReadPixels(d, 0, 0, clientWidth, 384, preview.data());
        },
        kIdCancel);
    // Preview pixel (i, j) shows picture row i * H / 384 (rows from the top)
    // and column j * W / 480; the frame is bottom-up blue-green-red.
    int mismatches = 0;
    ASSERT_GT(clientWidth, 400);
    for (int i = 0; i < 384; i += 7)
        for (int j = 0; j < clientWidth; j += 5) {
            const uint8_t* want = frame.data() + ((H - 1 - i * H / 384) * W + j * W / 480) * 3;
            const uint8_t* got = preview.data() + (i * clientWidth + j) * 3;
            mismatches += got[0] != want[2] || got[1] != want[1] || got[2] != want[0];
        }
    EXPECT_LT(mismatches, 40);  // the circle's dots lie over the preview
}

TEST_F(AlignmentTest, FramesOfAnotherSizeWaitUntilTheDialogIsGone) {
    Frame();
    const auto small = NoiseFrame(320, 240, 3);
    Align(
        [&](void*) {
            Feed(small, 320, 240);
            ZubHeadless_Advance(100);  // paints the preview from the frame copy
            EXPECT_EQ(Viewer().m_nFrameWidth, 1280);
        },
        kIdCancel);
    Tick();
    EXPECT_EQ(Viewer().m_nFrameWidth, 320);
}

TEST_F(AlignmentTest, WithoutAFrameNoDialogIsShown) {
    Align([](void*) {}, kIdOk);
    EXPECT_EQ(m_runs, 0);
    CFishEyeDlg& v = Viewer();
    EXPECT_FALSE(v.m_bModeM1 || v.m_bModeM2 || v.m_bModeM3);
    EXPECT_TRUE(m_hostDouble->notifications.empty());
}

}  // namespace
}  // namespace zub::test
