// The component boundary and the viewer's lifecycle: creation and release,
// frames and circles handed in, the reset, and the clean-up.
#include <cmath>
#include <cstring>
#include <vector>

#include "component_fixture.h"
#include "host_double.h"

namespace zub::test {
namespace {

using namespace platform;

// These exports need no window, so the test runs without the fixture and pairs its own create with
// its own release. Release reports through its result whether it took an object, and null gives
// false.
TEST(ComponentExports, ReleaseRefusesNullAndFreesAnObject) {
    EXPECT_FALSE(IFishEye_Release(nullptr));
    IFishEye* fisheye = IFishEye_Create();
    ASSERT_NE(fisheye, nullptr);
    EXPECT_TRUE(IFishEye_Release(fisheye));
}

// A refused parent leaves no viewer object behind at all. That differs from a parent whose window
// is already gone, where CreateWnd also returns null but the viewer object stays until DestroyWnd.
TEST_F(ComponentTest, CreateWndRefusesNullParent) {
    EXPECT_EQ(m_fisheye->CreateWnd(0, nullptr), nullptr);
    EXPECT_EQ(ZubFisheyeTest_Viewer(m_fisheye), nullptr);
}

TEST_F(ComponentTest, CreateWndOpensAShownChildInM1WithTheFrameTimer) {
    ZF_HWND window = Open();
    ASSERT_NE(window, nullptr);
    CFishEyeDlg& viewer = Viewer();
    EXPECT_EQ(static_cast<void*>(viewer.GetSafeHwnd()), window);
    EXPECT_TRUE(ZubHeadless_IsWindowVisible(window));
    EXPECT_EQ(Core().m_state.mode, Mode::kM1);
    EXPECT_FALSE(Core().m_bNewFrame || Core().m_bSurfaceMode);
    EXPECT_NE(ViewerInside::DrawDib(viewer), nullptr);
    EXPECT_NE(ViewerInside::DisplayLibrary(viewer), nullptr);
    int width = 0, height = 0;
    ASSERT_TRUE(ZubHeadless_GetClientSize(window, &width, &height));
    // It opens at the layouts' extent, so that a host that never moves it
    // sees every layout whole; that extent is the scale reference.
    EXPECT_EQ(width, 650);
    EXPECT_EQ(height, 530);
    EXPECT_EQ(State().initCx, 650);
    EXPECT_EQ(State().initCy, 530);
    EXPECT_FALSE(State().fillWindow);
    // Only the frame timer runs at this point. Once a frame has been processed there are two
    // timers, as DestroyAfterFramesLeavesNoTimerAndNoWindow expects.
    EXPECT_EQ(ZubHeadless_CountTimers(), 1);
}

// What the host sets before CreateWnd, or between two viewers, holds for the
// viewer CreateWnd makes.
TEST_F(ComponentTest, SetHostAndSetDDrawModeBeforeCreateWndReachTheViewer) {
    struct Case {
        int32_t enable;
        bool surface;
    };
    // Each pass opens two viewers on one component. The first must get the host and the flag set
    // before it existed; the second is opened after the host was taken away and must have none,
    // yet keep the surface flag. With enable 5 both viewers show true, with 0 both show false.
    for (const Case c : {Case{5, true}, Case{0, false}}) {
        HostDouble host(m_host);
        EXPECT_TRUE(m_fisheye->SetHost(&host));
        EXPECT_EQ(m_fisheye->SetDDrawMode(0, c.enable), c.surface);
        Open();
        EXPECT_EQ(ViewerInside::Host(Viewer()), &host);
        EXPECT_EQ(Core().m_bSurfaceMode, c.surface);
        m_fisheye->DestroyWnd(0);
        // The host double lives only for this pass of the loop, so the component has to let go of
        // it before the pass ends and before the next viewer is opened.
        m_fisheye->SetHost(nullptr);
        Open();
        EXPECT_EQ(ViewerInside::Host(Viewer()), nullptr);
        EXPECT_EQ(Core().m_bSurfaceMode, c.surface);
        m_fisheye->DestroyWnd(0);
    }
}

// With a viewer open the call writes straight into its core, with no tick in between. The argument
// is a number but the flag is a bool, so 5 is returned and stored as true.
TEST_F(ComponentTest, SetDDrawModeStoresTheFlag) {
    Open();
    EXPECT_TRUE(m_fisheye->SetDDrawMode(0, 5));
    EXPECT_TRUE(Core().m_bSurfaceMode);
    EXPECT_FALSE(m_fisheye->SetDDrawMode(0, 0));
    EXPECT_FALSE(Core().m_bSurfaceMode);
}

TEST_F(ComponentTest, MoveWndMovesAndResizesTheViewer) {
    ZF_HWND window = Open();
    // The rectangle holds edges, not a size: left 10 and right 410 give the width 400, top 20 and
    // bottom 320 the height 300. The null rectangle sent after it must leave the window where this
    // one put it.
    const ZF_RECT rect = {10, 20, 410, 320};
    m_fisheye->MoveWnd(0, &rect);
    m_fisheye->MoveWnd(0, nullptr);
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(ZubHeadless_GetWindowRect(window, &x, &y, &width, &height));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
}

// A frame size and the circle the viewer should derive from it. One radius is enough, because the
// default circle has the same horizontal and vertical radius.
struct FrameCase {
    int width, height;
    int32_t row, col, radius;
};

class FirstFrameTest : public ComponentTest, public ::testing::WithParamInterface<FrameCase> {};

// Checks the state on both sides of the tick that takes over the first frame. Halves round down,
// so 641 columns give the centre column 320. For 1924 x 480 half the width is 962 but twice the
// height is 960, so the radius is 960; for 400000 x 8 the height limits it to 16.
TEST_P(FirstFrameTest, SetsTheDefaultCircleAndSizesTheBuffers) {
    const FrameCase c = GetParam();
    Open();
    Feed(NoiseFrame(c.width, c.height, 1), c.width, c.height);
    ViewerCore& v = Core();
    // InputFrame only copies the frame; the window's next tick takes it over.
    EXPECT_FALSE(v.m_pFrame);
    EXPECT_EQ(v.m_nFrameWidth, 0);
    EXPECT_EQ(v.m_nRadius, 0);
    Tick();
    EXPECT_EQ(v.m_nFrameWidth, c.width);
    EXPECT_EQ(v.m_nFrameHeight, c.height);
    EXPECT_EQ(v.m_nCenterRow, c.row);
    EXPECT_EQ(v.m_nCenterCol, c.col);
    EXPECT_EQ(v.m_nRadius, c.radius);
    EXPECT_EQ(v.m_nRadiusV, c.radius);
    EXPECT_FALSE(v.m_bNewFrame);

    // Three kinds of size are checked. The frame and its correction follow the frame's area, the
    // panorama buffers grow with the radius alone, and the view, rotation and cut buffers are the
    // same for every frame size. With radius 320 the panorama takes 320 * 4320 = 1382400 bytes and
    // each of the three after it twice that.
    const std::size_t frame = static_cast<std::size_t>(c.width) * c.height * 3;
    const std::size_t R = static_cast<std::size_t>(c.radius);
    EXPECT_EQ(v.m_pFrame.size(), frame);
    EXPECT_EQ(v.m_pCorrected.size(), frame);
    EXPECT_EQ(v.m_pPano.size(), R * 4320);
    for (const ByteBuffer* b : {&v.m_pPanoRev, &v.m_pHalfLeft, &v.m_pHalfRight}) EXPECT_EQ(b->size(), R * 8640);
    for (const ByteBuffer* b : {&v.m_pView1, &v.m_pView6, &v.m_pView3, &v.m_pView4}) EXPECT_EQ(b->size(), 921600u);
    EXPECT_EQ(v.m_pRotated.size(), 3686400u);
    EXPECT_EQ(v.m_pBlock.size(), 3686400u);
    for (const ByteBuffer* b : {&v.m_pCut0, &v.m_pCut1, &v.m_pCut2, &v.m_pCut3}) EXPECT_EQ(b->size(), 230400u);
}

// The centre row is half the height and the column half the width (the
// other way round would put the centre outside any non-square frame). The
// radius is half the width, at most twice the height: strips more than four
// times as wide as tall get no more rings than that.
INSTANTIATE_TEST_SUITE_P(Sizes, FirstFrameTest,
                         ::testing::Values(FrameCase{640, 480, 240, 320, 320}, FrameCase{641, 480, 240, 320, 320},
                                           FrameCase{1280, 1024, 512, 640, 640}, FrameCase{8, 9, 4, 4, 4},
                                           FrameCase{1920, 480, 240, 960, 960}, FrameCase{1924, 480, 240, 962, 960},
                                           FrameCase{65536, 20, 10, 32768, 40}, FrameCase{400000, 8, 4, 200000, 16}));

TEST_F(ComponentTest, BuffersStartZeroFilled) {
    Open();
    Feed(NoiseFrame(64, 48, 1), 64, 48);
    // The first tick allocates them and, building the maps, writes none of these.
    Tick();
    ViewerCore& v = Core();
    for (const ByteBuffer* b : {&v.m_pCorrected, &v.m_pPano, &v.m_pBlock, &v.m_pCut3}) {
        // An empty range would satisfy all_of, so the size is asserted first; otherwise a buffer
        // that was never allocated would pass as zero-filled.
        ASSERT_GT(b->size(), 0u);
        const uint8_t* p = b->get();
        EXPECT_TRUE(std::all_of(p, p + b->size(), [](uint8_t byte) { return byte == 0; }));
    }
}

TEST_F(ComponentTest, FramesOfOtherFormatsAreIgnored) {
    Open();
    const auto first = NoiseFrame(64, 48, 1);
    Feed(first, 64, 48);
    Tick();
    ASSERT_FALSE(Core().m_bNewFrame);
    const auto other = NoiseFrame(64, 48, 2);
    // Both calls pass a valid pointer and size, so the format is the only reason to refuse them.
    // If one were accepted, the next tick would replace the held frame with noise of seed 2 and
    // the comparison with the first frame would fail.
    for (int format : {0, 2}) m_fisheye->InputFrame(0, other.data(), 64, 48, format);
    Tick();
    EXPECT_EQ(std::memcmp(Core().m_pFrame.get(), first.data(), first.size()), 0);
}

TEST_F(ComponentTest, BadFramesNeverReachTheBuffers) {
    Open();
    // The data covers 64 x 48 pixels, 9216 bytes, and every call below breaks one condition: no
    // data, a side of 7 where FirstFrameTest still accepts 8, a negative width, or a size whose
    // byte count overflows. The size must be refused before the copy, because reading 40000 x
    // 40000 pixels from this vector would run far past its end.
    const auto frame = NoiseFrame(64, 48, 1);
    m_fisheye->InputFrame(0, nullptr, 64, 48, FISHEYE_FORMAT_BGR24);
    m_fisheye->InputFrame(0, frame.data(), 7, 48, FISHEYE_FORMAT_BGR24);
    m_fisheye->InputFrame(0, frame.data(), 64, 7, FISHEYE_FORMAT_BGR24);
    m_fisheye->InputFrame(0, frame.data(), -64, 48, FISHEYE_FORMAT_BGR24);
    // 40000 x 40000 x 3 bytes does not fit 32 bits.
    m_fisheye->InputFrame(0, frame.data(), 40000, 40000, FISHEYE_FORMAT_BGR24);
    Tick();
    EXPECT_FALSE(Core().m_pFrame);
    EXPECT_FALSE(Core().m_bNewFrame);
    EXPECT_EQ(Core().m_nRadius, 0);
}

// The first tick builds the maps; the next corrects the frame that came last.
TEST_F(ComponentTest, TwoFramesBeforeATickProcessOnlyTheSecond) {
    UseExactChain();
    Open();
    // M3 shows the panorama, so the tick makes it too.
    Command(ID_MODE_M3);
    // This frame is used up by the tick that builds the maps. Without it the tick under test would
    // be the map tick, which corrects nothing, and the buffers could not match the reference.
    Feed(NoiseFrame(64, 48, 3), 64, 48);
    Tick();
    const auto first = NoiseFrame(64, 48, 1), second = NoiseFrame(64, 48, 2);
    Feed(first, 64, 48);
    Feed(second, 64, 48);
    Tick();
    ViewerCore& v = Core();
    EXPECT_FALSE(v.m_bNewFrame);
    // A separate pipeline makes the reference from the second frame alone. Its circle is the
    // default one for 64 x 48: row 48 / 2 = 24, column 64 / 2 = 32 and both radii 32, as half the
    // width is below twice the height. A viewer that kept the first frame, or mixed the two, would
    // differ from it.
    FisheyePipeline pipeline;
    ASSERT_TRUE(pipeline.Configure({24, 32, 32, 32}, 64, 48));
    std::vector<uint8_t> corrected(second.size()), pano(static_cast<std::size_t>(kPanoColumns) * 32 * 3);
    pipeline.Process(second.data(), corrected.data(), pano.data());
    EXPECT_EQ(std::memcmp(v.m_pCorrected.get(), corrected.data(), corrected.size()), 0);
    EXPECT_EQ(std::memcmp(v.m_pPano.get(), pano.data(), pano.size()), 0);
}

// M1 shows no panorama and does not make it; the first frame of a mode that
// shows one unwraps that frame.
TEST_F(ComponentTest, TheFirstFrameAfterM1UnwrapsItsPanorama) {
    UseExactChain();
    for (const unsigned mode : {ID_MODE_M2, ID_MODE_M3}) {
        Open();
        Feed(NoiseFrame(64, 48, 1), 64, 48);
        Tick();
        Feed(NoiseFrame(64, 48, 2), 64, 48);
        Tick();
        // The mode changes only after the second frame has been processed, and no tick runs before
        // the third is fed. The panorama compared below therefore has to come from the third
        // frame; one left over from an earlier frame would not match.
        Command(mode);
        const auto frame = NoiseFrame(64, 48, 3);
        Feed(frame, 64, 48);
        Tick();
        FisheyePipeline pipeline;
        ASSERT_TRUE(pipeline.Configure({24, 32, 32, 32}, 64, 48));
        std::vector<uint8_t> corrected(frame.size()), pano(static_cast<std::size_t>(kPanoColumns) * 32 * 3);
        pipeline.Process(frame.data(), corrected.data(), pano.data());
        EXPECT_EQ(std::memcmp(Core().m_pPano.get(), pano.data(), pano.size()), 0) << mode;
        m_fisheye->DestroyWnd(0);
    }
}

// A circle handed in after the maps were built moves the views at once and
// the maps at the next tick, which draws the views of the new circle from the
// frame corrected before: that correction is made beyond the old maps'
// square, as far as those views read.
TEST_F(ComponentTest, ACircleHandedInBeforeTheMapTickGivesTheViewsAllTheyRead) {
    UseExactChain();
    Open();
    // The fields after the first are centre row, centre column, horizontal radius and vertical
    // radius. Both circles are centred on row 100, column 160: the small one spans rows 60 to 140
    // and columns 120 to 200, the large one rows 10 to 190 and columns 70 to 250. Views placed for
    // the large circle can thus read well outside the small one's square.
    const FisheyeAlignInfo small = {0, 100, 160, 40, 40, {}}, large = {0, 100, 160, 90, 90, {}};
    Feed(NoiseFrame(320, 200, 1), 320, 200);
    m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, 148, &small);
    Tick();
    const auto frame = NoiseFrame(320, 200, 2);
    Feed(frame, 320, 200);
    Tick();
    m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, 148, &large);
    // The new circle makes the next processed frame a map tick, which corrects nothing. The third
    // frame only drives that tick; the corrected buffer still holds the second frame, mapped with
    // the radius 40.
    Feed(NoiseFrame(320, 200, 3), 320, 200);
    Tick();
    ASSERT_EQ(Core().m_pipeline.Radius(), 90);
    FisheyePipeline pipeline;
    ASSERT_TRUE(pipeline.Configure({100, 160, 40, 40}, 320, 200));
    std::vector<uint8_t> whole(frame.size()), square(frame.size());
    pipeline.Process(frame.data(), whole.data(), nullptr);
    // The same frame and maps again, but corrected only within the circle's square. It shows what
    // the views would read if the viewer had stopped at that square.
    pipeline.Process(frame.data(), square.data(), nullptr, FisheyePipeline::Coverage::kCircleSquare);
    constexpr int kWidth = 320, kHeight = 480;
    std::vector<uint8_t> shown(kWidth * kHeight * 3), expected(shown.size()), fromSquare(shown.size());
    bool outsideSquare = false;
    const ViewerState& state = State();
    for (const Position at : {state.views.view6.position, state.views.view1.position, state.views.view3.position,
                              state.views.view4.position}) {
        ViewWindow window;
        ASSERT_TRUE(ZubFisheyeTest_ViewWindow(m_fisheye, at.x, at.y, &window));
        SampleViewWindow(shown.data(), Core().m_pCorrected.get(), 320, 200, window, kWidth, 0, kHeight);
        SampleViewWindow(expected.data(), whole.data(), 320, 200, window, kWidth, 0, kHeight);
        SampleViewWindow(fromSquare.data(), square.data(), 320, 200, window, kWidth, 0, kHeight);
        EXPECT_EQ(shown, expected) << "view at " << at.x << "," << at.y;
        // Guards against an empty proof. If every view lay inside the small square, the full and
        // the square correction would look alike and the comparison above would pass either way,
        // so at least one view must tell them apart.
        outsideSquare = outsideSquare || fromSquare != expected;
    }
    EXPECT_TRUE(outsideSquare) << "no view reads outside the maps' square";
}

TEST_F(ComponentTest, AFrameOfAnotherSizeStartsAfresh) {
    Open();
    Feed(NoiseFrame(64, 48, 1), 64, 48);
    Tick();
    ASSERT_TRUE(State().mapReady);
    // This circle belongs to the 64 x 48 frame and must not survive the change of size. The tick
    // that takes over the 320 x 200 frame falls back to that size's default: row 100, column 160,
    // radius 160. Until then the old width stays in force, even though the new frame has been fed.
    const FisheyeAlignInfo info = {0, 20, 30, 10, 12, {}};
    m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, 148, &info);
    const auto larger = NoiseFrame(320, 200, 2);
    Feed(larger, 320, 200);
    ViewerCore& v = Core();
    EXPECT_EQ(v.m_nFrameWidth, 64);
    Tick();
    EXPECT_EQ(v.m_nFrameWidth, 320);
    EXPECT_EQ(v.m_nFrameHeight, 200);
    EXPECT_EQ(v.m_nCenterRow, 100);
    EXPECT_EQ(v.m_nCenterCol, 160);
    EXPECT_EQ(v.m_nRadius, 160);
    EXPECT_EQ(v.m_nRadiusV, 160);
    EXPECT_EQ(v.m_pFrame.size(), larger.size());
    EXPECT_EQ(v.m_pCorrected.size(), larger.size());
    EXPECT_EQ(v.m_pPano.size(), 160u * 4320u);
    EXPECT_FALSE(v.m_bNewFrame);
    // That tick built the maps for the new size and corrected nothing.
    const uint8_t* corrected = v.m_pCorrected.get();
    EXPECT_TRUE(std::all_of(corrected, corrected + v.m_pCorrected.size(), [](uint8_t b) { return b == 0; }));
}

// Here no frame has been fed at all, so the circle stays at zero. A frame that is fed but not yet
// ticked is enough for the circle to be accepted, as ALargerRadiusGrowsThePanoramaBuffers shows.
TEST_F(ComponentTest, SetAlignInfoBeforeTheFirstFrameChangesNothing) {
    Open();
    const FisheyeAlignInfo info = {0, 200, 300, 150, 140, {}};
    m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, 148, &info);
    ViewerCore& v = Core();
    EXPECT_EQ(v.m_nCenterRow, 0);
    EXPECT_EQ(v.m_nCenterCol, 0);
    EXPECT_EQ(v.m_nRadius, 0);
    EXPECT_EQ(v.m_nRadiusV, 0);
}

TEST_F(ComponentTest, SetAlignInfoAfterTheFirstFrameReplacesTheCircleAndAsksForItsMaps) {
    Open();
    Feed(NoiseFrame(640, 480, 1), 640, 480);
    Tick();
    const FisheyeAlignInfo info = {0, 200, 300, 150, 140, {}};
    // Another kind, or no data, must change neither the circle nor the request for new maps. These
    // calls come first so that the untouched default radius of 320 can still be seen.
    for (int kind : {0, 2}) m_fisheye->SetAlignInfo(0, kind, 148, &info);
    m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, 148, nullptr);
    ViewerCore& v = Core();
    EXPECT_EQ(v.m_nRadius, 320);
    EXPECT_FALSE(State().rebuildMap);
    m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, 148, &info);
    EXPECT_EQ(v.m_nCenterRow, 200);
    EXPECT_EQ(v.m_nCenterCol, 300);
    EXPECT_EQ(v.m_nRadius, 150);
    EXPECT_EQ(v.m_nRadiusV, 140);
    // The maps in force stay until the next tick makes them for this circle.
    EXPECT_TRUE(State().mapReady);
    EXPECT_TRUE(State().rebuildMap);
}

TEST_F(ComponentTest, ALargerRadiusGrowsThePanoramaBuffers) {
    Open();
    Feed(NoiseFrame(640, 480, 1), 640, 480);
    // No tick has run since the frame was fed, so SetAlignInfo has to take over the waiting frame
    // itself before it applies the circle. It must also grow the buffers within the call: from the
    // default 320 rings to 900, which makes the panorama 900 * 4320 = 3888000 bytes. Maps for 900
    // rings over the old buffers would write past their end.
    const FisheyeAlignInfo info = {0, 240, 320, 900, 900, {}};
    m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, 148, &info);
    ViewerCore& v = Core();
    EXPECT_EQ(v.m_pPano.size(), 900u * 4320u);
    for (const ByteBuffer* b : {&v.m_pPanoRev, &v.m_pHalfLeft, &v.m_pHalfRight}) EXPECT_EQ(b->size(), 900u * 8640u);
    // The next ticks build and use the larger panorama.
    Feed(NoiseFrame(640, 480, 2), 640, 480);
    Tick();
    Feed(NoiseFrame(640, 480, 3), 640, 480);
    Tick();
    EXPECT_FALSE(v.m_bNewFrame);
}

TEST_F(ComponentTest, ImpossibleCirclesAreIgnored) {
    Open();
    Feed(NoiseFrame(640, 480, 1), 640, 480);
    // Each entry has one value just out of range for a 640 x 480 frame. Radii go from 0 to twice
    // the width, 1280. The centre may lie up to one frame size outside on either side: rows from
    // -480 to below 960, columns from -640 to below 1280. A refused circle is dropped whole, so
    // the default of the waiting frame remains.
    const FisheyeAlignInfo bad[] = {
        {0, 240, 320, -1, 100, {}},   {0, 240, 320, 100, -1, {}},  {0, 240, 320, 1281, 100, {}},
        {0, -481, 320, 100, 100, {}}, {0, 960, 320, 100, 100, {}}, {0, 240, -641, 100, 100, {}},
        {0, 240, 1280, 100, 100, {}},
    };
    for (const FisheyeAlignInfo& info : bad) m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, 148, &info);
    ViewerCore& v = Core();
    EXPECT_EQ(v.m_nCenterRow, 240);
    EXPECT_EQ(v.m_nCenterCol, 320);
    EXPECT_EQ(v.m_nRadius, 320);
    EXPECT_EQ(v.m_nRadiusV, 320);
    // The extremes that are still accepted.
    const FisheyeAlignInfo edge = {0, -480, 1279, 1280, 0, {}};
    m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, 148, &edge);
    EXPECT_EQ(v.m_nCenterRow, -480);
    EXPECT_EQ(v.m_nCenterCol, 1279);
    EXPECT_EQ(v.m_nRadius, 1280);
    EXPECT_EQ(v.m_nRadiusV, 0);
    // Nothing is asserted after these ticks. They put frames through the viewer while the extreme
    // circle is in force, with its centre above the frame and a vertical radius of 0, and the test
    // passes by getting to its end.
    Feed(NoiseFrame(640, 480, 2), 640, 480);
    Tick();
    Feed(NoiseFrame(640, 480, 3), 640, 480);
    Tick();
}

TEST_F(ComponentTest, ResetViewRestoresM1TheWindowAndTheSavedCircle) {
    ZF_HWND window = Open();
    Feed(NoiseFrame(640, 480, 1), 640, 480);
    Tick();
    const FisheyeAlignInfo info = {0, 200, 300, 150, 140, {}};
    m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, 148, &info);
    ViewerCore& v = Core();
    // Written directly into the core, past the checks of SetAlignInfo, so the circle in force and
    // the one last handed in now differ. The reset can only bring back 150 from its saved copy.
    v.m_nRadius = 0;  // a circle the engine cannot use
    Command(ID_MODE_M3);
    ASSERT_TRUE(State().viewsInit == false && v.m_state.mode == Mode::kM3);
    State().viewsInit = true;
    Command(ID_RESET_VIEW);
    EXPECT_EQ(v.m_state.mode, Mode::kM1);
    EXPECT_EQ(v.m_state.mode, Mode::kM1);
    EXPECT_FALSE(State().viewsInit);
    EXPECT_TRUE(State().rebuildMap);
    EXPECT_EQ(v.m_nCenterRow, 200);
    EXPECT_EQ(v.m_nCenterCol, 300);
    EXPECT_EQ(v.m_nRadius, 150);
    // The reset gives both radii the saved horizontal one: 140 was handed in as the vertical
    // radius, but 150 comes back.
    EXPECT_EQ(v.m_nRadiusV, 150);
    int x = -1, y = -1, width = 0, height = 0;
    ASSERT_TRUE(ZubHeadless_GetWindowRect(window, &x, &y, &width, &height));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // The reset moves the window to the parent's corner at a fixed 720 x 540. This is not the 650
    // x 530 a viewer opens with.
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 540);
    // The next processed frame is a map tick.
    Feed(NoiseFrame(640, 480, 2), 640, 480);
    Tick();
    EXPECT_FALSE(State().rebuildMap);
    EXPECT_TRUE(State().mapReady);
}

// Without a frame there is no saved circle to restore. The reset must still go through and leave
// the radius at 0 instead of making one up.
TEST_F(ComponentTest, ResetBeforeAnyFrameKeepsTheCircle) {
    Open();
    Command(ID_RESET_VIEW);
    EXPECT_EQ(Core().m_nRadius, 0);
    EXPECT_EQ(Core().m_state.mode, Mode::kM1);
}

TEST_F(ComponentTest, TheHiddenOkButtonResetsAndStaysHidden) {
    Open();
    void* button = ViewerInside::OkButton(Viewer()).GetSafeHwnd();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(ZubHeadless_IsWindowVisible(button));
    // Leaving M1 first makes the return to it visible. The button's command then has the same
    // effect on the mode and the map request as ID_RESET_VIEW, and must not show the button on the
    // way.
    Command(ID_MODE_M2);
    Command(IDC_FISHEYE_OK);
    EXPECT_FALSE(ZubHeadless_IsWindowVisible(button));
    EXPECT_EQ(State().mode, Mode::kM1);
    EXPECT_TRUE(State().rebuildMap);
}

TEST_F(ComponentTest, DestroyWithoutFramesClearsTheFlagsForTheNextViewer) {
    ZF_HWND window = Open();
    // No frame was fed, so the flag is set by hand to give DestroyWnd something to clear. Left
    // set, it would tell the next viewer that maps exist which it never built.
    State().mapReady = true;
    m_fisheye->DestroyWnd(0);
    EXPECT_EQ(ZubFisheyeTest_Viewer(m_fisheye), nullptr);
    EXPECT_FALSE(ZubHeadless_IsWindow(window));
    EXPECT_FALSE(Inherited().mapReady);
    EXPECT_FALSE(Inherited().autoPan);
    // A second call finds no viewer and must simply return.
    m_fisheye->DestroyWnd(0);
}

TEST_F(ComponentTest, DestroyAfterFramesLeavesNoTimerAndNoWindow) {
    ZF_HWND window = Open();
    Feed(NoiseFrame(64, 48, 1), 64, 48);
    Tick();
    ASSERT_EQ(ZubHeadless_CountTimers(), 2);
    const int windows = ZubHeadless_CountWindows();
    m_fisheye->DestroyWnd(0);
    EXPECT_FALSE(ZubHeadless_IsWindow(window));
    EXPECT_EQ(ZubHeadless_CountTimers(), 0);
    EXPECT_EQ(ZubHeadless_CountOpenDrawDibs(), 0);
    // The host's window stays open, so the count is expected to fall, not to reach zero.
    EXPECT_LT(ZubHeadless_CountWindows(), windows);
    EXPECT_FALSE(Inherited().mapReady);
    EXPECT_FALSE(Inherited().autoPan);
}

// A host that sends the viewer's window the messages of its end itself, then
// goes on as usual: the viewer ends once, nothing it held stays open, and
// nothing of it is reached after DestroyWnd and Release.
TEST_F(ComponentTest, RawEndMessagesFromTheHostLeaveNothingBehind) {
    // Each sequence reaches the viewer's end by a different way, the last one by two messages in a
    // row. After each, the host feeds a frame, ticks and calls DestroyWnd as if nothing had
    // happened, so every one of those calls must cope with a viewer that has already ended.
    const std::vector<unsigned> cases[] = {{kWmNcDestroy}, {kWmDestroy}, {kWmClose}, {kWmDestroy, kWmNcDestroy}};
    for (const std::vector<unsigned>& messages : cases) {
        SCOPED_TRACE(testing::Message() << "first message 0x" << std::hex << messages[0] << ", " << messages.size());
        ZF_HWND window = Open();
        Feed(NoiseFrame(64, 48, 1), 64, 48);
        Tick();
        for (const unsigned message : messages) ZubHeadless_SendMessage(window, message, 0, 0);
        Feed(NoiseFrame(64, 48, 2), 64, 48);
        Tick();
        // Some of these messages take the window away and others may leave its handle valid, so
        // the handle is asked about before each use.
        if (ZubHeadless_IsWindow(window)) ZubHeadless_SendMessage(window, kWmPaint, 0, 0);
        m_fisheye->DestroyWnd(0);
        Tick();
        EXPECT_EQ(ZubHeadless_CountTimers(), 0);
        EXPECT_EQ(ZubHeadless_CountOpenDrawDibs(), 0);
        // What the window system still holds of it reaches no viewer.
        if (ZubHeadless_IsWindow(window)) {
            ZubHeadless_SendMessage(window, kWmTimer, 1, 0);
            ZubHeadless_SendMessage(window, kWmPaint, 0, 0);
        }
        Tick();
    }
    EXPECT_TRUE(IFishEye_Release(m_fisheye));
    // TearDown releases m_fisheye when it is not null; clearing it here prevents a second release
    // of the same object.
    m_fisheye = nullptr;
    Tick();
}

// The interaction state, such as view positions, zoom and firstTickDone, passes to the next
// viewer. The frame and the circle belong to the core and start empty again. The values 123 and 7
// are planted to be recognised after the change.
TEST_F(ComponentTest, ASecondViewerInheritsTheModuleState) {
    Open();
    Feed(NoiseFrame(640, 480, 1), 640, 480);
    Tick();
    State().views.view1.position.x = 123;
    State().views.view4.zoom = 7;
    m_fisheye->DestroyWnd(0);
    Open();
    EXPECT_EQ(State().views.view1.position.x, 123);
    EXPECT_EQ(State().views.view4.zoom, 7);
    // AutoPan's stop went with the first viewer's window.
    EXPECT_TRUE(State().autoPan);
    EXPECT_TRUE(State().firstTickDone);
    EXPECT_FALSE(Core().m_pFrame);
    EXPECT_EQ(Core().m_nRadius, 0);
}

TEST_F(ComponentTest, ReleaseWithoutDestroyWndDestroysTheViewer) {
    ZF_HWND window = Open();
    Feed(NoiseFrame(64, 48, 1), 64, 48);
    EXPECT_TRUE(IFishEye_Release(m_fisheye));
    m_fisheye = nullptr;
    EXPECT_FALSE(ZubHeadless_IsWindow(window));
}

// A component has one viewer at a time: the second CreateWnd ends the first window itself, without
// a DestroyWnd from the host.
TEST_F(ComponentTest, ASecondCreateWndReplacesTheFirstViewer) {
    ZF_HWND first = Open();
    ZF_HWND second = Open();
    EXPECT_FALSE(ZubHeadless_IsWindow(first));
    EXPECT_TRUE(ZubHeadless_IsWindow(second));
    EXPECT_EQ(static_cast<void*>(Viewer().GetSafeHwnd()), second);
}

TEST_F(ComponentTest, AViewerThatGotNoWindowBlocksNoOther) {
    // The parent handle is not null but its window is already destroyed, so the viewer object is
    // made and only its window fails. That leftover must neither stop another component from
    // opening a viewer nor, when it is destroyed, take the other's viewer with it.
    void* gone = ZubHeadless_CreateWindow(100, 100);
    ZubHeadless_DestroyWindow(gone);
    EXPECT_EQ(m_fisheye->CreateWnd(0, static_cast<ZF_HWND>(gone)), nullptr);
    EXPECT_NE(ZubFisheyeTest_Viewer(m_fisheye), nullptr);
    IFishEye* other = IFishEye_Create();
    EXPECT_NE(other->CreateWnd(0, static_cast<ZF_HWND>(m_host)), nullptr);
    m_fisheye->DestroyWnd(0);
    EXPECT_NE(ZubFisheyeTest_Viewer(other), nullptr);
    other->DestroyWnd(0);
    EXPECT_TRUE(IFishEye_Release(other));
}

TEST_F(ComponentTest, MoveWndRefusesSizesBeyond32Bits) {
    ZF_HWND window = Open();
    // The width would be 2000000000 + 2000000000 = 4000000000, above the largest signed 32-bit
    // value of 2147483647; wrapped around it would be negative. The whole move must be refused, so
    // the left edge stays 0 and the width positive.
    const ZF_RECT wild = {-2000000000, 0, 2000000000, 100};
    m_fisheye->MoveWnd(0, &wild);
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(ZubHeadless_GetWindowRect(window, &x, &y, &w, &h));
    EXPECT_EQ(x, 0);
    EXPECT_GT(w, 0);
}

// Two components can share one host window. Each owns its viewer, so destroying the first leaves
// the second's window open and visible.
TEST_F(ComponentTest, ASecondComponentOpensAViewerWhileTheFirstLives) {
    ZF_HWND first = Open();
    IFishEye* other = IFishEye_Create();
    ZF_HWND second = other->CreateWnd(0, static_cast<ZF_HWND>(m_host));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(ZubHeadless_IsWindow(first));
    m_fisheye->DestroyWnd(0);
    EXPECT_FALSE(ZubHeadless_IsWindow(first));
    EXPECT_TRUE(ZubHeadless_IsWindowVisible(second));
    other->DestroyWnd(0);
    EXPECT_TRUE(IFishEye_Release(other));
}

// M1's grid is 645 x 485 at scale 1: in a window twice as wide and half as
// tall again it takes the smaller factor on both axes, centred; Fill_Window
// stretches each axis to the window over the size at initialisation.
TEST_F(ComponentTest, ANewSizeReachesTheScaleWithTheNextProcessedFrame) {
    for (const bool fill : {false, true}) {
        SCOPED_TRACE(fill ? "Fill_Window" : "one factor");
        Open();
        State().fillWindow = fill;
        Feed(NoiseFrame(64, 48, 1), 64, 48);
        Tick();
        const float before = State().scaleX;
        const int32_t initCx = State().initCx, initCy = State().initCy;
        // The new size is 1290 x 727. The factors for the grid are 1290 / 645 = 2 and 727 / 485,
        // about 1.499, so the height decides. With Fill_Window and a reference of 650 x 530 the
        // axes get about 1.985 and 1.372 instead.
        const ZF_RECT rect = {0, 0, 2 * 645, 485 + 485 / 2};
        m_fisheye->MoveWnd(0, &rect);
        // A tick without a waiting frame must leave the scale alone. Only the frame fed after it
        // brings the new size into force.
        Tick();
        EXPECT_EQ(State().scaleX, before);
        Feed(NoiseFrame(64, 48, 2), 64, 48);
        Tick();
        if (fill) {
            EXPECT_EQ(State().scaleX, static_cast<float>(2 * 645) / static_cast<float>(initCx));
            EXPECT_EQ(State().scaleY, static_cast<float>(485 + 485 / 2) / static_cast<float>(initCy));
            EXPECT_EQ(State().layoutOrigin, (Position{0, 0}));
        } else {
            const float scale = static_cast<float>(485 + 485 / 2) / 485.0f;
            EXPECT_EQ(State().scaleX, scale);
            EXPECT_EQ(State().scaleY, scale);
            // The grid's width is rounded up to whole pixels: 645 * 727 / 485 is about 966.8, so
            // 967 are covered and the left margin is (1290 - 967) / 2 = 161. The height is filled
            // completely, which makes the origin's y 0.
            const int32_t covered = static_cast<int32_t>(std::ceil(645 * static_cast<double>(scale)));
            EXPECT_EQ(State().layoutOrigin, (Position{(2 * 645 - covered) / 2, 0}));
        }
        m_fisheye->DestroyWnd(0);
    }
}

}  // namespace
}  // namespace zub::test
