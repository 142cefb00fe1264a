// The frame pipeline and the display modes, seen in the window's pixels with
// the synthetic camera as the input.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <ZubDDrawV2.h>

#include "camera_fixture.h"

namespace zub::test {
namespace {

using namespace platform;

// Window pixels as left, top, width and height, so the right and lower edges are x + w and y + h
// and are not part of the rectangle.
struct Rect4 {
    int x, y, w, h;
};

// Half is enough because a view may hold black pixels of its own. The rectangle goes into the
// message, since callers check several in one loop.
void ExpectDrawn(const Pixels& screen, Rect4 r) {
    EXPECT_GT(screen.LitShare(r.x, r.y, r.w, r.h), 0.5) << r.x << "," << r.y << " " << r.w << "x" << r.h;
}
// The share must be exactly zero: a view one column too wide lights its gap and fails here, where
// ExpectDrawn would still pass.
void ExpectBlank(const Pixels& screen, Rect4 r) {
    EXPECT_EQ(screen.LitShare(r.x, r.y, r.w, r.h), 0.0) << r.x << "," << r.y << " " << r.w << "x" << r.h;
}

// The first frame makes the maps and sets up the views but leaves the window black. That is why M1
// tests run Frame() twice before they read pixels.
TEST_F(CameraTest, M1DrawsNothingOnTheFirstFrameAndTheGridOnTheSecond) {
    Frame();
    EXPECT_TRUE(State().mapReady);
    EXPECT_TRUE(State().viewsInit);
    EXPECT_EQ(State().cur.x, 570);
    EXPECT_EQ(State().cur.y, 540);
    ExpectBlank(Screen(), {0, 0, 720, 540});
    Frame();
    const Pixels screen = Screen();
    // Views are 320 x 240 with 5 pixels between them, so the second column starts at 325 and the
    // second row at 245; the grid ends at 645 x 485.
    for (Rect4 view : {Rect4{0, 0, 320, 240}, {325, 0, 320, 240}, {0, 245, 320, 240}, {325, 245, 320, 240}})
        ExpectDrawn(screen, view);
    // The two inner gaps, then the margins right of and below the grid in the 720 x 540 window:
    // 720 - 645 = 75 and 540 - 485 = 55.
    for (Rect4 gap : {Rect4{320, 0, 5, 485}, {0, 240, 645, 5}, {645, 0, 75, 540}, {0, 485, 720, 55}})
        ExpectBlank(screen, gap);
}

TEST_F(CameraTest, ATickWithoutAFrameChangesNothing) {
    Frame();
    Frame();
    const Pixels before = Screen();
    // AutoPan moves this position by 4 for a processed frame, so it shows a repeated pass even if
    // the pixels happened to stay the same.
    const int32_t autoPanX = State().views.view6.position.x;
    Tick();
    Tick();
    EXPECT_EQ(Screen().rgb, before.rgb);
    EXPECT_EQ(State().views.view6.position.x, autoPanX);
}

TEST_F(CameraTest, EitherTimerProcessesAWaitingFrame) {
    Frame();
    EXPECT_EQ(ZubHeadless_CountTimers(), 2);
    for (uintptr_t timer : {uintptr_t{1}, uintptr_t{100}}) {
        const int32_t autoPanX = State().views.view6.position.x;
        // A new frame for each timer, because handling the first message clears the flag. The
        // timer message is sent directly instead of through Tick(), so one timer alone has to do
        // the work.
        Feed(m_camera.HostFrame(m_frameIndex++), 1280, 1024);
        ZubHeadless_SendMessage(m_window, kWmTimer, timer, 0);
        EXPECT_FALSE(Core().m_bNewFrame);
        // Exactly one step of 4: the waiting frame was processed once by this message.
        EXPECT_EQ(State().views.view6.position.x, autoPanX + 4);
    }
}

TEST_F(CameraTest, M1ViewsFollowTheScale) {
    Frame();
    // sx = 1.5, sy = 1.25: views of 480 x 300 at x = 0 and 485, y = 0 and 305.
    Resize(1080, 675);
    Frame();
    EXPECT_EQ(State().scaleX, 1.5f);
    EXPECT_EQ(State().scaleY, 1.25f);
    const Pixels screen = Screen();
    for (Rect4 view : {Rect4{0, 0, 480, 300}, {485, 0, 480, 300}, {0, 305, 480, 300}, {485, 305, 480, 300}})
        ExpectDrawn(screen, view);
    // The 5 pixel gap is not scaled with the views: 480 + 5 + 480 = 965 and 300 + 5 + 300 = 605,
    // which leaves 115 columns and 70 rows black.
    for (Rect4 gap : {Rect4{480, 0, 5, 605}, {0, 300, 965, 5}, {965, 0, 115, 675}, {0, 605, 1080, 70}})
        ExpectBlank(screen, gap);
}

TEST_F(CameraTest, ViewsBeyondTwiceTheSizeGrowTheirBuffers) {
    UseExactChain();
    Frame();
    Resize(720 * 3, 540 * 3);
    Frame();
    ViewerCore& v = Core();
    // At three times the size a view is 960 x 720 pixels of three bytes, 2,073,600 bytes in all.
    // The buffer may be larger, so only the lower bound is checked.
    EXPECT_GE(v.m_pView1.size(), 960u * 720u * 3u);
    ExpectDrawn(Screen(), {975, 735, 960, 720});
}

TEST_F(CameraTest, ViewOneLooksAtItsDirection) {
    Frame();
    Frame();
    // Position 250 turns view 1 to 140 degrees; the ray of that direction runs
    // down column 120 of the view.
    const std::vector<double> hues = Screen().Hues(325 + 118, 0, 5, 240);
    // Checked before the mean is used, so that a black or nearly black strip fails here and not
    // through a meaningless hue. The five columns read are 118 to 122 of the view, around column
    // 120.
    ASSERT_GT(hues.size(), 100u);
    EXPECT_LT(synth::HueDistance(MeanHue(hues), 140), 5) << MeanHue(hues);
}

// Unlike M1, M2 is drawn by the first frame that follows its command.
TEST_F(CameraTest, M2DrawsStripAndViewsOnEveryFrame) {
    Frame();
    Command(ID_MODE_M2);
    Frame();
    const Pixels screen = Screen();
    for (Rect4 r : {Rect4{0, 0, 320, 340}, {325, 0, 320, 340}, {3, 345, 640, 180}}) ExpectDrawn(screen, r);
    ExpectBlank(screen, {320, 0, 5, 340});
    ExpectBlank(screen, {0, 525, 720, 15});
    // The strip runs once around the room from left to right.
    double previous = -1;
    // Eight bands of 80 columns cover the strip's 640, and the middle 40 of each are read. Band 3
    // starts reading at 3 + 240 + 20 = 263 and should show 3 x 45 + 22.5 = 157.5 degrees.
    for (int band = 0; band < 8; ++band) {
        const std::vector<double> hues = screen.Hues(3 + band * 80 + 20, 345, 40, 180);
        ASSERT_GT(hues.size(), 100u) << band;
        const double hue = MeanHue(hues);
        // Neighbouring bands lie 45 degrees apart, so a tolerance of 20 cannot accept a
        // neighbour's hue.
        EXPECT_LT(synth::HueDistance(hue, band * 45 + 22.5), 20) << band;
        EXPECT_GT(hue, previous);
        previous = hue;
    }
}

TEST_F(CameraTest, M2ScalesItsLayout) {
    Frame();
    Command(ID_MODE_M2);
    Resize(1080, 675);
    Frame();
    const Pixels screen = Screen();
    // Views 480 x 424; the strip 960 wide at (4, 431), down to ceil(525 x 1.25).
    for (Rect4 r : {Rect4{0, 0, 480, 424}, {485, 0, 480, 424}, {4, 431, 960, 226}}) ExpectDrawn(screen, r);
    // The gap between the views keeps its 5 columns, while the strip's offset is scaled: 345 x
    // 1.25 gives row 431, 7 rows below the views. The strip ends at 431 + 226 = 657, 18 rows above
    // the window's edge.
    ExpectBlank(screen, {480, 0, 5, 424});
    ExpectBlank(screen, {0, 424, 1080, 7});
    ExpectBlank(screen, {0, 657, 1080, 18});
}

TEST_F(CameraTest, M2KeepsAutoPanRunning) {
    Frame();
    Command(ID_MODE_M2);
    Command(ID_AUTOPAN_OFF);
    // Read before the next frame, to show that the command did switch AutoPan off; the M2 frame
    // then switches it on again and moves it one step.
    EXPECT_FALSE(State().autoPan);
    const int32_t autoPanX = State().views.view6.position.x;
    Frame();
    EXPECT_TRUE(State().autoPan);
    EXPECT_EQ(State().views.view6.position.x, autoPanX + 4);
}

TEST_F(CameraTest, M3ShowsTheTwoHalvesOfTheRoom) {
    Frame();
    Command(ID_MODE_M3);
    Frame();
    const Pixels screen = Screen();
    ExpectDrawn(screen, {0, 0, 640, 240});
    ExpectDrawn(screen, {0, 240, 640, 240});
    ExpectBlank(screen, {640, 0, 80, 540});
    // Upper half 0..180 degrees, lower half 180..360, both rising left to right.
    for (int half = 0; half < 2; ++half) {
        // Starts anew for each half, below the lowest hue, so that the first band passes the
        // rising check.
        double previous = -1;
        for (int band = 0; band < 4; ++band) {
            const std::vector<double> hues = screen.Hues(band * 160 + 40, half * 240, 80, 240);
            ASSERT_GT(hues.size(), 100u);
            const double hue = MeanHue(hues);
            // A half spreads 180 degrees over 640 columns, 45 to a band of 160. Band 2 of the
            // lower half should show 180 + 90 + 22.5 = 292.5 degrees.
            EXPECT_LT(synth::HueDistance(hue, half * 180 + band * 45 + 22.5), 20) << half << " " << band;
            EXPECT_GT(hue, previous);
            previous = hue;
        }
    }
}

// A host restores a saved circle after the viewer has shown frames: from the
// next tick the maps are made for it, as the views are.
TEST_F(CameraTest, ACircleRestoredLaterIsTheMapsCircleFromTheNextTick) {
    Frame();
    Frame();
    const synth::CameraParams& p = m_camera.Params();
    // Row, column and radius are all moved, and by different amounts, so maps still made for the
    // camera's own circle cannot match.
    const FisheyeAlignInfo info = {0, p.centreRow + 20, p.centreCol - 30, p.radius - 40, p.radius - 40, {}};
    m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, 148, &info);
    Frame();
    // The circle in use is kept in different places on the two rendering paths; the radius is
    // compared only on the pipeline's.
    const int mapsRow = Core().OnePass() ? Core().m_direct.law.CentreRow() : Core().m_pipeline.CentreRow();
    const int mapsCol = Core().OnePass() ? Core().m_direct.law.CentreCol() : Core().m_pipeline.CentreCol();
    EXPECT_EQ(mapsRow, info.nCenterRow);
    EXPECT_EQ(mapsCol, info.nCenterCol);
    EXPECT_EQ(Core().m_nCenterRow, info.nCenterRow);
    if (!Core().OnePass()) {
        EXPECT_EQ(Core().m_pipeline.Radius(), info.nRadius);
    }
}

// A single ring is too few rows for the halves' resampling.
TEST_F(CameraTest, M3WithATinyRadiusDrawsGrey) {
    Frame();
    const FisheyeAlignInfo info = {0, 485, 597, 1, 1, {}};
    m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, 148, &info);
    // Chosen after the circle is set, so the first M3 frame already meets the radius of 1.
    Command(ID_MODE_M3);
    Frame();
    const Pixels screen = Screen();
    const uint8_t* p = screen.At(100, 100);
    EXPECT_EQ(p[0], 128);
    EXPECT_EQ(p[1], 128);
    EXPECT_EQ(p[2], 128);
}

TEST_F(CameraTest, OnModeM1TwiceEqualsOnce) {
    Command(ID_MODE_M2);
    // These values differ from what M1 sets, so the first pass proves the reset and the second
    // that repeating the command changes nothing more.
    State().views.view1.position.x = 10;
    State().views.view3.zoom = 9;
    State().autoPan = false;
    State().panoPick = true;
    for (int i = 0; i < 2; ++i) {
        Command(ID_MODE_M1);
        EXPECT_EQ(Core().m_state.mode, Mode::kM1);
        EXPECT_EQ(State().views.view1.position.x, 250);
        EXPECT_EQ(State().views.view1.position.y, 540);
        EXPECT_EQ(State().views.view4.position.x, 400);
        EXPECT_EQ(State().views.view3.position.x, 570);
        EXPECT_EQ(State().cur.x, 570);
        EXPECT_EQ(State().cur.y, 540);
        EXPECT_EQ(State().views.view3.zoom, 0);
        EXPECT_TRUE(State().autoPan);
        EXPECT_TRUE(State().viewsInit);
        EXPECT_FALSE(State().panoPick);
    }
}

// No frame runs between the commands, so the values read are the work of the commands alone. M2
// keeps view 1's position and the pan position but clears view 6's zoom and the view selection; M3
// keeps view 1's zoom and the pick flag.
TEST_F(CameraTest, ModeCommandsResetWhatTheyOwn) {
    State().views.view1.position.x = 10;
    State().views.view6.zoom = 5;
    State().hitView = View::k1;
    State().activeView = View::k1;
    State().views.view6.position.x = 300;
    Command(ID_MODE_M2);
    EXPECT_EQ(Core().m_state.mode, Mode::kM2);
    EXPECT_EQ(State().cur.x, 250);
    EXPECT_EQ(State().cur.y, 520);
    EXPECT_EQ(State().views.view1.position.x, 10);
    EXPECT_EQ(State().views.view6.zoom, 0);
    EXPECT_EQ(State().hitView, View::kNone);
    EXPECT_EQ(State().activeView, View::kNone);
    EXPECT_EQ(State().views.view6.position.x, 300);

    State().views.view1.zoom = 4;
    State().panoPick = true;
    Command(ID_MODE_M3);
    EXPECT_EQ(Core().m_state.mode, Mode::kM3);
    EXPECT_FALSE(State().autoPan);
    EXPECT_FALSE(State().viewsInit);
    EXPECT_EQ(State().views.view1.zoom, 4);
    EXPECT_TRUE(State().panoPick);
}

TEST_F(CameraTest, FullScreenFillsTheParent) {
    Command(ID_VIEW_FULL_SCREEN);
    int x = -1, y = -1, w = 0, h = 0;
    ASSERT_TRUE(ZubHeadless_GetWindowRect(m_window, &x, &y, &w, &h));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 1024);
    EXPECT_EQ(Core().m_state.mode, Mode::kM1);
}

TEST_F(ComponentTest, FullScreenInALargeParentShowsTheScaledLayout) {
    void* parent = ZubHeadless_CreateWindow(1920, 1080);
    IFishEye* fisheye = IFishEye_Create();
    ZF_HWND window = fisheye->CreateWnd(0, static_cast<ZF_HWND>(parent));
    ZubHeadless_SendMessage(window, kWmCommand, ID_VIEW_FULL_SCREEN, 0);
    const synth::SyntheticCamera camera;
    // Two frames, since M1 draws nothing on the first.
    for (int i = 0; i < 2; ++i) {
        const auto frame = camera.HostFrame(i);
        fisheye->InputFrame(0, frame.data(), 1280, 1024, FISHEYE_FORMAT_BGR24);
        ZubHeadless_Advance(33);
    }
    // One factor, the grid's height into the window's, and the grid centred:
    // views keep their 4:3 shape.
    const float s = 1080.0f / 485.0f;
    EXPECT_EQ(StateOf(fisheye).scaleX, s);
    EXPECT_EQ(StateOf(fisheye).scaleY, s);
    // s is about 2.2268, so the grid is ceil(1436.29) = 1437 wide and starts at (1920 - 1437) / 2
    // = 241.
    const int left = (1920 - static_cast<int>(std::ceil(645 * static_cast<double>(s)))) / 2;
    EXPECT_EQ(StateOf(fisheye).layoutOrigin.x, left);
    // The lower-right view lies beyond the buffers' first capacity.
    const int w = static_cast<int>(320 * static_cast<double>(s)) / 4 * 4;
    const int x = left + static_cast<int>(320 * static_cast<double>(s)) + 5;
    const int y = static_cast<int>(240 * static_cast<double>(s)) + 5;
    const Pixels screen = ReadWindow(window);
    EXPECT_GT(w, 640);
    EXPECT_GT(screen.LitShare(x, y, w, screen.height - y), 0.5);
    EXPECT_EQ(screen.LitShare(x - 5, 0, 5, screen.height), 0.0);
    // Black beside the grid.
    EXPECT_EQ(screen.LitShare(0, 0, left, screen.height), 0.0);
    EXPECT_EQ(screen.LitShare(x + w + 1, 0, screen.width - x - w - 1, screen.height), 0.0);
    fisheye->DestroyWnd(0);
    IFishEye_Release(fisheye);
    ZubHeadless_DestroyWindow(parent);
}

TEST_F(CameraTest, StretchedViewsReadTheStandardSize) {
    UseExactChain();
    Frame();
    Command(ID_MODE_M2);
    // sx = 1.37: the standard view is 436 x 240 and is stretched into 436 x 340.
    State().initCx = 1000;
    // The scale is the window's size over this initial size, so 1370 / 1000 gives 1.37 across and
    // 540 / 540 gives 1 down.
    State().initCy = 540;
    Resize(1370, 540);
    Frame();
    ASSERT_EQ(State().scaleX, 1.37f);
    const int ws = 436, hs = 240, w2 = 436, h2 = 340;
    // The right view's image is the right view's zoomed cut (in m_pView3).
    const uint8_t* image = Core().m_pView3.get();
    const Pixels screen = Screen();
    // The view starts after the uncut width, 438 + 5 = 443, although the image itself is only 436
    // wide.
    const int x0 = static_cast<int>(320 * 1.37) + 5;
    int mismatches = 0;
    for (int i = 0; i < h2; ++i)
        for (int j = 0; j < w2; ++j) {
            // Nearest-row sampling in whole numbers: row 339 reads 339 x 240 / 340 = 239, the last
            // one. Columns map one to one, as both widths are 436.
            const uint8_t* want = image + ((i * hs / h2) * ws + j * ws / w2) * 3;
            mismatches += std::memcmp(screen.At(x0 + j, i), want, 3) != 0;
        }
    EXPECT_EQ(mismatches, 0);
}

// The mode with AutoPan standing still, and what the bitmap path shows of
// the frame in it.
class DrawingPathTest : public CameraTest {
protected:
    // AutoPan is switched off after the mode command, because M1 switches it on. With the views
    // still, the picture depends on the given frame and not on how many came before.
    Pixels BitmapPicture(unsigned mode, const std::vector<uint8_t>& frame) {
        Command(mode);
        Command(ID_AUTOPAN_OFF);
        Frame();
        Frame();
        EXPECT_FALSE(m_fisheye->SetDDrawMode(0, 0));
        Feed(frame, 1280, 1024);
        Tick();
        return Screen();
    }
};

TEST_F(DrawingPathTest, BitmapAndSurfacePathsShowTheSamePixels) {
    // M2 is left out because its frames switch AutoPan on again, so two passes would show
    // different views.
    for (unsigned mode : {ID_MODE_M1, ID_MODE_M3}) {
        const auto frame = m_camera.HostFrame(7);
        const Pixels bitmap = BitmapPicture(mode, frame);
        ASSERT_TRUE(m_fisheye->SetDDrawMode(0, 1));
        Feed(frame, 1280, 1024);
        Tick();
        const Pixels surface = Screen();
        // Two black pictures would also be equal, so the surface path must first have drawn
        // something.
        EXPECT_GT(surface.LitShare(0, 0, 640, 480), 0.5);
        EXPECT_EQ(bitmap.rgb, surface.rgb) << mode;
    }
}

// When the display library can make no surface for a view, the bitmap path
// draws it, the same picture; a failed upload or presentation keeps the
// presenter and draws nothing new.
TEST_F(DrawingPathTest, AViewWithoutASurfaceIsDrawnOnTheBitmapPath) {
    struct FailureCase {
        int32_t operation;
        bool drawn;
    };
    const FailureCase cases[] = {{kZubDDrawFailCreate, true},       {kZubDDrawFailAttachWindow, true},
                                 {kZubDDrawFailInitialize, true},   {kZubDDrawFailCreateSurface, true},
                                 {kZubDDrawFailUploadFrame, false}, {kZubDDrawFailPresent, false}};
    const auto frame = m_camera.HostFrame(7);
    const Pixels bitmap = BitmapPicture(ID_MODE_M1, frame);
    ASSERT_TRUE(m_fisheye->SetDDrawMode(0, 1));
    const uint8_t black[3] = {0, 0, 0};
    for (const FailureCase& c : cases) {
        // One black pixel stretched over the whole window wipes the previous case's picture;
        // whatever is lit afterwards was drawn by this tick.
        ZubHeadless_StretchPixels(m_window, 0, 0, 720, 540, black, 1, 1);
        ZubDDraw_SetFailingOperation(c.operation);
        Feed(frame, 1280, 1024);
        Tick();
        // Cleared before the next case, so that each case meets only its own failure.
        ZubDDraw_SetFailingOperation(kZubDDrawFailNone);
        const Pixels screen = Screen();
        if (c.drawn) {
            EXPECT_EQ(screen.rgb, bitmap.rgb) << c.operation;
        } else {
            EXPECT_EQ(screen.LitShare(0, 0, 720, 540), 0.0) << c.operation;
        }
    }
}

TEST_F(CameraTest, OpenFileStopsDrawingUntilAModeIsChosen) {
    Frame();
    Frame();
    ZubHeadless_SetOpenFileResponder(nullptr, nullptr);
    Command(ID_FILE_OPEN_FILE);
    ViewerCore& v = Core();
    EXPECT_EQ(v.m_state.mode, Mode::kNone);
    const Pixels before = Screen();
    Frame();
    // The frame is still taken from the queue in this mode, though the window keeps its old
    // picture.
    EXPECT_FALSE(v.m_bNewFrame);
    EXPECT_EQ(Screen().rgb, before.rgb);
}

}  // namespace
}  // namespace zub::test
