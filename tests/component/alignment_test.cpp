// Fitting the fisheye circle in the Image Alignment dialog, and what the
// viewer and the host get from it.
#include <alg_img.h>

#include <cmath>
#include <cstring>
#include <string>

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
    static AlgImg& Alg(void* dialog) {
        AlgImg* alg = ZubFisheyeTest_Alignment(static_cast<ZF_HWND>(dialog));
        if (!alg) throw std::logic_error("no alignment dialog");
        return *alg;
    }
    static std::string CursorOf(void* dialog) {
        char name[128] = {};
        ZubHeadless_GetCursorName(dialog, name, sizeof name);
        return name;
    }
    void ExpectCircle(int32_t row, int32_t col, int32_t radius) {
        ViewerCore& v = Core();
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

// Cameras of several shapes, with the circle the host handed in. The dialog
// fits each frame into the 480 x 384 preview with one factor, centred.
struct CameraCase {
    synth::CameraParams camera;
    double fit;                 // preview pixels per frame pixel
    int pictureX, pictureY;     // where the frame lies in the preview
    int pictureW, pictureH;
    int centreX, centreY, radius;  // the circle in force, in the preview
};
const CameraCase kCameras[] = {
    {{1280, 1024, 485, 597, 500}, 0.375, 0, 0, 480, 384, 224, 182, 188},
    {{1920, 1080, 540, 960, 530}, 0.25, 0, 57, 480, 270, 240, 192, 133},
    {{640, 480, 240, 320, 240}, 0.75, 0, 12, 480, 360, 240, 192, 180},
    {{1080, 1350, 675, 540, 520}, 384.0 / 1350, 86, 0, 307, 384, 240, 192, 148},
    // 642 pixels of 3 bytes: rows that are not whole 32-bit words.
    {{642, 482, 241, 321, 240}, 480.0 / 642, 0, 12, 480, 360, 240, 192, 179},
};

class AlignmentCameraTest : public AlignmentTest, public ::testing::WithParamInterface<CameraCase> {
protected:
    void SetUp() override {
        AlignmentTest::SetUp();
        m_camera = synth::SyntheticCamera(GetParam().camera);
    }
};

TEST_P(AlignmentCameraTest, OkWithoutAMoveKeepsTheCircleInForce) {
    const CameraCase& c = GetParam();
    Frame();
    for (const bool moved : {false, true}) {
        m_hostDouble->notifications.clear();
        int32_t radius = 0;
        Align(
            [moved, &radius](void* d) {
                if (moved) Move(d, 10, 10);
                radius = Alg(d).m_nAlgRadius;
            },
            kIdOk);
        ExpectCircle(c.camera.centreRow, c.camera.centreCol, c.camera.radius);
        EXPECT_EQ(radius, c.radius);
    }
    // The viewer shows M1 anew with its maps rebuilt on the next tick.
    ViewerCore& v = Core();
    EXPECT_EQ(v.m_state.mode, Mode::kM1);
    EXPECT_TRUE(v.m_bNewFrame);
    EXPECT_FALSE(State().mapReady);
    EXPECT_FALSE(State().viewsInit);
    EXPECT_FALSE(ZubHeadless_IsWindow(m_dialog));
    Tick();
    EXPECT_TRUE(State().mapReady);
}

TEST_P(AlignmentCameraTest, CancelChangesNothingAndTellsNobody) {
    const CameraCase& c = GetParam();
    Frame();
    Command(ID_MODE_M2);
    Frame();
    Align(
        [&c](void* d) {
            Move(d, c.centreX, c.centreY);
            Down(d, c.centreX, c.centreY);
            Move(d, c.centreX + 30, c.centreY + 20, true);
            Up(d, c.centreX + 30, c.centreY + 20);
        },
        kIdCancel);
    EXPECT_EQ(m_runs, 1);
    ViewerCore& v = Core();
    EXPECT_EQ(v.m_nCenterRow, c.camera.centreRow);
    EXPECT_EQ(v.m_nCenterCol, c.camera.centreCol);
    EXPECT_EQ(v.m_nRadius, c.camera.radius);
    EXPECT_EQ(v.m_state.mode, Mode::kM2);
    EXPECT_TRUE(State().mapReady);
    EXPECT_TRUE(m_hostDouble->notifications.empty());
}

// The preview shows the whole frame undistorted, mid-grey around it, and the
// overlay circle lies on the circle in force.
TEST_P(AlignmentCameraTest, ThePreviewKeepsTheFramesProportions) {
    const CameraCase& c = GetParam();
    const int W = c.camera.width, H = c.camera.height;
    const auto frame = NoiseFrame(W, H, 5);
    Feed(frame, W, H);
    const FisheyeAlignInfo info = {0, c.camera.centreRow, c.camera.centreCol, c.camera.radius, c.camera.radius, {}};
    m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, 148, &info);
    Tick();
    Pixels preview;
    Align(
        [&](void* d) {
            ZubHeadless_Advance(0);  // the first paint
            preview = ReadWindow(d);
        },
        kIdCancel);
    ASSERT_GE(preview.width, 480);
    ASSERT_GE(preview.height, 384);
    int mismatches = 0, checked = 0, dots = 0, dotsOnTheRim = 0;
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 480; ++x) {
            const uint8_t* got = preview.At(x, y);
            if (got[0] == 255 && got[1] == 255 && got[2] == 255) {
                ++dots;
                const double d = std::hypot(x - c.centreX, y - c.centreY);
                dotsOnTheRim += std::abs(d - c.radius) < 2.5;
                continue;
            }
            if ((x + y) % 5 != 0) continue;
            ++checked;
            const bool inside = x >= c.pictureX && x < c.pictureX + c.pictureW && y >= c.pictureY &&
                                y < c.pictureY + c.pictureH;
            if (!inside) {
                mismatches += got[0] != 128 || got[1] != 128 || got[2] != 128;
                continue;
            }
            // Picture row and column; the frame is bottom-up blue-green-red.
            const int row = std::min(H - 1, (y - c.pictureY) * H / c.pictureH);
            const int col = std::min(W - 1, (x - c.pictureX) * W / c.pictureW);
            const uint8_t* want = frame.data() + ((static_cast<std::size_t>(H) - 1 - row) * W + col) * 3;
            mismatches += got[0] != want[2] || got[1] != want[1] || got[2] != want[0];
        }
    EXPECT_LT(mismatches, checked / 100) << checked;
    EXPECT_GT(dots, 300);
    EXPECT_GT(dotsOnTheRim, dots * 9 / 10);
}

// Moves and resizes are made in preview pixels and reach the frame through
// the one factor.
TEST_P(AlignmentCameraTest, MovingAndShrinkingTheCircle) {
    const CameraCase& c = GetParam();
    Frame();
    Align(
        [&c](void* d) {
            // Grab the middle and move the circle by (+10, -5).
            Move(d, c.centreX, c.centreY);
            EXPECT_EQ(CursorOf(d), "move");
            Down(d, c.centreX, c.centreY);
            Move(d, c.centreX + 10, c.centreY - 5, true);
            Up(d, c.centreX + 10, c.centreY - 5);
            EXPECT_EQ(Alg(d).m_nAlgOffsetX, 10);
            EXPECT_EQ(Alg(d).m_nAlgOffsetY, -5);
            // Take the rim left of the new centre and pull it in to 30: the
            // radius stops at 50.
            const int x = c.centreX + 10, y = c.centreY - 5;
            Move(d, x - c.radius, y);
            EXPECT_EQ(CursorOf(d), "size-horizontal");
            Down(d, x - c.radius, y);
            Move(d, x - 30, y, true);
            Up(d, x - 30, y);
            EXPECT_EQ(Alg(d).m_nAlgRadius, 50);
        },
        kIdOk);
    ExpectCircle(static_cast<int32_t>(std::lround(c.camera.centreRow - 5 / c.fit)),
                 static_cast<int32_t>(std::lround(c.camera.centreCol + 10 / c.fit)),
                 static_cast<int32_t>(std::lround(50 / c.fit)));
}

INSTANTIATE_TEST_SUITE_P(Cameras, AlignmentCameraTest, ::testing::ValuesIn(kCameras),
                         [](const ::testing::TestParamInfo<CameraCase>& info) {
                             return std::to_string(info.param.camera.width) + "x" +
                                    std::to_string(info.param.camera.height);
                         });

// The dialog stands centred over the host's window; the command handed to
// the viewer again while it is up opens no second dialog.
TEST_F(AlignmentTest, TheDialogStandsOverTheHostAndOpensOnce) {
    Frame();
    int hostX = -1, hostY = -1, hostWidth = 0, hostHeight = 0;
    ASSERT_TRUE(ZubHeadless_GetWindowRect(m_host, &hostX, &hostY, &hostWidth, &hostHeight));
    int x = -1, y = -1, width = 0, height = 0;
    bool sent = false;
    Align(
        [&](void* dialog) {
            if (sent) return;
            sent = true;
            ZubHeadless_GetWindowRect(dialog, &x, &y, &width, &height);
            ZubHeadless_SendMessage(m_window, kWmCommand, ID_IMAGE_ALIGNMENT, 0);
        },
        kIdCancel);
    EXPECT_EQ(m_runs, 1);
    ASSERT_GT(width, 0);
    EXPECT_EQ(x, hostX + (hostWidth - width) / 2);
    EXPECT_EQ(y, hostY + (hostHeight - height) / 2);
    // The viewer is itself again: the mode came back and a new dialog opens.
    EXPECT_EQ(Core().m_state.mode, Mode::kM1);
    Align([](void*) {}, kIdCancel);
    EXPECT_EQ(m_runs, 1);
}

TEST_F(AlignmentTest, PointerZonesAndTheirCursors) {
    Frame();
    Align(
        [](void* d) {
            // Centre (224, 182), radius 188.
            struct ZoneCase {
                int x, y;
                const char* cursor;
            };
            const ZoneCase cases[] = {
                {224, 182, "move"},
                {224 - 182, 182, "move"},
                {224 - 183, 182, "arrow"},
                {224 - 184, 182, "size-horizontal"},
                {224 - 188, 182, "size-horizontal"},
                {224, 182 - 188, "size-vertical"},
                {224 - 193, 182, "arrow"},
                {224, 182 + 191, "size-vertical"},
            };
            for (const ZoneCase& c : cases) {
                Move(d, c.x, c.y);
                EXPECT_EQ(CursorOf(d), c.cursor) << c.x << "," << c.y;
                EXPECT_EQ(Alg(d).m_bAlgMove, std::string(c.cursor) == "move");
                EXPECT_EQ(Alg(d).m_bAlgSizeH, std::string(c.cursor) == "size-horizontal");
                EXPECT_EQ(Alg(d).m_bAlgSizeV, std::string(c.cursor) == "size-vertical");
            }
        },
        kIdCancel);
}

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

// The preview ends at row 383 and column 479: dots past it are not drawn, a
// dot on it still draws its neighbour.
TEST_F(AlignmentTest, DotsAreClippedAtThePreviewsLowerEdge) {
    Frame();
    Align(
        [](void* d) {
            const auto white = [d](int x, int y) {
                uint8_t rgb[3] = {};
                ZubHeadless_ReadPixels(d, x, y, 1, 1, rgb);
                return rgb[0] == 255 && rgb[1] == 255 && rgb[2] == 255;
            };
            // Centre (224, 182); take the rim below it and resize.
            Move(d, 224, 182 + 188);
            Down(d, 224, 182 + 188);
            // Radius 201: the lowest dot is at row 383, its neighbour at 384.
            Move(d, 224, 182 + 201, true);
            EXPECT_TRUE(white(223, 383));
            EXPECT_TRUE(white(224, 384));
            // Radius 202: the lowest dot would be at row 384 and is not drawn.
            Move(d, 224, 182 + 202, true);
            EXPECT_FALSE(white(223, 384));
            EXPECT_FALSE(white(224, 385));
            Up(d, 224, 182 + 202);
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

TEST_F(AlignmentTest, FramesOfAnotherSizeWaitUntilTheDialogIsGone) {
    Frame();
    const auto small = NoiseFrame(320, 240, 3);
    Align(
        [&](void*) {
            Feed(small, 320, 240);
            ZubHeadless_Advance(100);  // paints the preview from the frame copy
            EXPECT_EQ(Core().m_nFrameWidth, 1280);
        },
        kIdCancel);
    Tick();
    EXPECT_EQ(Core().m_nFrameWidth, 320);
}

// Before the first frame the command shows nothing and the viewer stays in
// its mode, so the frames that follow are drawn.
TEST_F(AlignmentTest, WithoutAFrameNoDialogIsShownAndTheModeStays) {
    for (const unsigned mode : {ID_MODE_M1, ID_MODE_M2, ID_MODE_M3}) {
        Command(mode);
        Align([](void*) {}, kIdOk);
        EXPECT_EQ(m_runs, 0);
        ViewerCore& v = Core();
        const Mode expected = mode == ID_MODE_M1 ? Mode::kM1 : mode == ID_MODE_M2 ? Mode::kM2 : Mode::kM3;
        EXPECT_EQ(v.m_state.mode, expected);
        EXPECT_TRUE(m_hostDouble->notifications.empty());
    }
    Command(ID_MODE_M1);
    Align([](void*) {}, kIdOk);
    Frame();
    Frame();
    EXPECT_GT(Screen().LitShare(0, 0, 645, 485), 0.5);
}

}  // namespace
}  // namespace zub::test
