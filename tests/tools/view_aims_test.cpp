// Views aimed by hosts in degrees: the aim reads back, shows what a view at
// that place shows, holds AutoPan's view still, and a drag moves on from it;
// the aims' text as the hosts' options spell it.
#include <gtest/gtest.h>
#include <host_viewer/core_viewer.h>
#include <host_viewer/view_aims.h>
#include <synthcam/synthetic_camera.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace zub::host {
namespace {

// Win32's message numbers and button flag as Send takes them, spelled out because windows.h is not
// included here.
constexpr unsigned kWmMouseMove = 0x0200, kWmLButtonDown = 0x0201, kWmLButtonUp = 0x0202;
constexpr uintptr_t kMkLButton = 0x0001;

// Packs a mouse position as Win32 does, x in the low 16 bits and y in the high: (100, 100) is
// 0x00640064. Going through uint16_t keeps a negative x from spilling into y.
intptr_t Point(int x, int y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x));
}

// One still frame of the synthetic camera, shown at every tick.
class AimedViews : public testing::TestWithParam<Renderer> {
protected:
    AimedViews() : m_params{1280, 1024, 512, 640, 480} { m_frame = synth::SyntheticCamera(m_params).HostFrame(0); }

    // A picture size left out means the mode's own layout. The viewer comes back with its
    // alignment set and one frame already shown, so its views can be read and aimed at once.
    std::unique_ptr<CoreViewer> Open(Mode mode, Size picture = {}) const {
        auto viewer = std::make_unique<CoreViewer>(picture.width > 0 ? picture : CoreViewer::LayoutExtent(mode), mode,
                                                   false, GetParam());
        viewer->SetAlignInfo({m_params.centreRow, m_params.centreCol, m_params.radius, m_params.radius});
        Show(*viewer);
        return viewer;
    }
    // One call is one tick. AutoPan's view moves with the ticks, so the number of calls matters to
    // what it shows.
    void Show(CoreViewer& viewer) const {
        viewer.InputFrame(m_frame.data(), m_params.width, m_params.height);
        viewer.Tick();
    }
    // The RGB pixels of a rectangle of the picture.
    static std::vector<uint8_t> Area(const CoreViewer& viewer, int x, int y, int width, int height) {
        // ReadPixels fills the whole picture, so the buffer has to be that large even for a small
        // area; the rows wanted are then copied out. The rectangle must lie inside the picture.
        std::vector<uint8_t> all(static_cast<std::size_t>(viewer.PictureSize().width) * viewer.PictureSize().height *
                                 3);
        viewer.ReadPixels(all.data());
        std::vector<uint8_t> area;
        for (int row = y; row < y + height; ++row) {
            const auto from = all.begin() + (static_cast<std::ptrdiff_t>(row) * viewer.PictureSize().width + x) * 3;
            area.insert(area.end(), from, from + static_cast<std::ptrdiff_t>(width) * 3);
        }
        return area;
    }

    synth::CameraParams m_params;
    std::vector<uint8_t> m_frame;
};

// M1's views at scale 1, in the hosts' numbering.
constexpr int kTopRight = 2, kBottomLeft = 3;
struct Quadrant {
    int x, y;
};
// Indexed by view number less one. The views are 320 by 240, so offsets of 325 and 245 leave 5
// pixels between them.
constexpr Quadrant kQuadrants[] = {{0, 0}, {325, 0}, {0, 245}, {325, 245}};

TEST_P(AimedViews, ReadBackToTheDegreeAndTheRowStep) {
    const auto viewer = Open(Mode::kM1);
    ASSERT_EQ(viewer->Views(), 4);
    for (int view = 1; view <= 4; ++view) {
        for (const int pan : {0, 1, 89, 90, 180, 271, 359}) {
            SCOPED_TRACE("view " + std::to_string(view) + " pan " + std::to_string(pan));
            ASSERT_TRUE(viewer->AimView(view, {pan, 60.0, 6}));
            const std::optional<ViewAim> aim = viewer->AimOf(view);
            ASSERT_TRUE(aim);
            EXPECT_EQ(aim->pan, pan);
            EXPECT_EQ(aim->zoom, 6);
            // One row of the band is 7.7 radial units, 1.44 degrees.
            EXPECT_NEAR(aim->tilt, 60.0, 0.75);
        }
    }
    // A turn more or less is the same direction; the tilt is held to what
    // the drags reach at the zoom step.
    ASSERT_TRUE(viewer->AimView(kTopRight, {-90 - 360, 200.0, 0}));
    // -450 degrees plus two turns is 270. The tilt limit is not written down here; instead 200 and
    // 1000 must both be held to the same value.
    const ViewAim held = *viewer->AimOf(kTopRight);
    EXPECT_EQ(held.pan, 270);
    ASSERT_TRUE(viewer->AimView(kTopRight, {270, 1000.0, 0}));
    EXPECT_EQ(viewer->AimOf(kTopRight)->tilt, held.tilt);
}

TEST_P(AimedViews, ShowWhatTheViewAtThatPlaceShows) {
    const auto viewer = Open(Mode::kM1);
    // The two views used here are not the one AutoPan turns, which is view 1, so both hold still
    // while the frame is shown again. Equal bytes also prove that the aim read back loses nothing
    // that affects the picture.
    const ViewAim bottomLeft = *viewer->AimOf(kBottomLeft);
    ASSERT_TRUE(viewer->AimView(kTopRight, bottomLeft));
    Show(*viewer);
    const Quadrant right = kQuadrants[kTopRight - 1], left = kQuadrants[kBottomLeft - 1];
    EXPECT_EQ(Area(*viewer, right.x, right.y, 320, 240), Area(*viewer, left.x, left.y, 320, 240));

    // The single view, aimed alike, shows that picture too.
    const auto single = Open(Mode::kView, {320, 240});
    ASSERT_EQ(single->Views(), 1);
    ASSERT_TRUE(single->AimView(1, bottomLeft));
    Show(*single);
    EXPECT_EQ(Area(*single, 0, 0, 320, 240), Area(*viewer, left.x, left.y, 320, 240));
}

TEST_P(AimedViews, AutoPansViewHoldsStillOnceAimed) {
    const auto viewer = Open(Mode::kM1);
    Show(*viewer);
    const std::vector<uint8_t> turning = Area(*viewer, 0, 0, 320, 240);
    Show(*viewer);
    // Shows first that the view really turns between ticks; otherwise the stillness checked below
    // would prove nothing.
    ASSERT_NE(Area(*viewer, 0, 0, 320, 240), turning) << "AutoPan turns the view";
    ASSERT_TRUE(viewer->AimView(1, {45, 50.0, 0}));
    Show(*viewer);
    const std::vector<uint8_t> held = Area(*viewer, 0, 0, 320, 240);
    Show(*viewer);
    Show(*viewer);
    EXPECT_EQ(Area(*viewer, 0, 0, 320, 240), held);
    EXPECT_EQ(viewer->AimOf(1)->pan, 45);
}

// 640 pixels of drag turn a view once round: 64 of them turn it 36 degrees,
// from where it was aimed.
TEST_P(AimedViews, ADragMovesOnFromTheAim) {
    for (const Mode mode : {Mode::kM1, Mode::kView}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const auto viewer = Open(mode);
        const int view = mode == Mode::kM1 ? kTopRight : 1;
        ASSERT_TRUE(viewer->AimView(view, {100, 55.0, 3}));
        // Read back rather than taken as 55.0, since the tilt settles on a row step and the drag
        // is compared with that.
        const ViewAim aimed = *viewer->AimOf(view);
        const Quadrant at = mode == Mode::kM1 ? kQuadrants[view - 1] : Quadrant{0, 0};
        // The pointer comes over the view, is pressed and moves.
        viewer->Send(kWmMouseMove, 0, Point(at.x + 100, at.y + 100));
        viewer->Send(kWmLButtonDown, kMkLButton, Point(at.x + 100, at.y + 100));
        viewer->Send(kWmMouseMove, kMkLButton, Point(at.x + 164, at.y + 100));
        viewer->Send(kWmLButtonUp, 0, Point(at.x + 164, at.y + 100));
        const ViewAim dragged = *viewer->AimOf(view);
        // 64 / 640 * 360 = 36, added to the aimed 100. The pointer keeps its row, so the tilt must
        // not move at all.
        EXPECT_EQ(dragged.pan, 136);
        EXPECT_EQ(dragged.tilt, aimed.tilt);
        EXPECT_EQ(dragged.zoom, 3);
    }
}

TEST_P(AimedViews, RefusedAimsChangeNothing) {
    const auto m1 = Open(Mode::kM1);
    const ViewAim before = *m1->AimOf(kTopRight);
    // Zoom steps run from 0 to 28, so -1 and 29 are the first values outside; a tilt that is not a
    // number is refused too. Pan 10 is valid in all three, and the comparison below shows that it
    // was not taken on its own.
    for (const ViewAim bad : {ViewAim{10, 50.0, -1}, ViewAim{10, 50.0, 29}, ViewAim{10, std::nan(""), 0}})
        EXPECT_FALSE(m1->AimView(kTopRight, bad));
    // Views count from 1, so with four of them 0 and 5 are the nearest numbers that name none.
    EXPECT_FALSE(m1->AimView(0, before));
    EXPECT_FALSE(m1->AimView(5, before));
    EXPECT_EQ(*m1->AimOf(kTopRight), before);

    const auto m2 = Open(Mode::kM2);
    ASSERT_EQ(m2->Views(), 2);
    // Unlike in M1, AutoPan's view takes no aim here, though AimOf still reports where it looks.
    EXPECT_FALSE(m2->AimView(1, *m2->AimOf(1))) << "AutoPan's view";
    EXPECT_TRUE(m2->AimView(2, {200, 40.0, 2}));
    EXPECT_EQ(m2->AimOf(2)->pan, 200);

    const auto m3 = Open(Mode::kM3);
    EXPECT_EQ(m3->Views(), 0);
    EXPECT_FALSE(m3->AimView(1, before));
    // With no view to report on, AimOf gives an empty optional, so it must be tested before it is
    // dereferenced in such a mode.
    EXPECT_FALSE(m3->AimOf(1));
}

// Runs every AimedViews test once with each of the two renderers; the function supplies the ending
// of the test's name.
INSTANTIATE_TEST_SUITE_P(Renderers, AimedViews, testing::Values(Renderer::kOnePass, Renderer::kExact),
                         [](const testing::TestParamInfo<Renderer>& info) {
                             return std::string(info.param == Renderer::kExact ? "Exact" : "OnePass");
                         });

TEST(AimText, TakesAnyOfTheThreeInAnyOrder) {
    std::string error;
    EXPECT_EQ(ParseAim("2:pan=30,tilt=45.5,zoom=4", &error), (AimRequest{2, 30, 45.5, 4}));
    // A part left out stays empty, which differs from 0: this request sets the zoom to 0 and says
    // nothing of the tilt.
    EXPECT_EQ(ParseAim("1:zoom=0,pan=-90", &error), (AimRequest{1, -90, std::nullopt, 0}));
    EXPECT_EQ(ParseAims("1:pan=10;2:tilt=30 3:zoom=2", &error),
              (std::vector<AimRequest>{{1, 10, std::nullopt, std::nullopt},
                                       {2, std::nullopt, 30.0, std::nullopt},
                                       {3, std::nullopt, std::nullopt, 2}}));
    // Empty text is a valid list of no aims, whereas a single aim that names a view and nothing
    // else is refused below.
    EXPECT_EQ(ParseAims("", &error), std::vector<AimRequest>{});
}

TEST(AimText, RefusesWithAReason) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {{"pan=10", "N:pan=DEG"},        {"0:pan=10", "N:pan=DEG"},          {"1:", "says nothing"},
                 {"1:pan=ten", "whole degrees"}, {"1:pan=10,pan=20", "once"},        {"1:tilt=inf", "tilt wants"},
                 {"1:zoom=29", "from 0 to 28"},  {"1:roll=5", "pan, tilt and zoom"}, {"1:pan=1.5", "whole degrees"}};
    // The reason is matched as a part of the message, so the wording around it may change. "inf"
    // is refused although number parsers commonly accept it, and 29 is the same zoom that AimView
    // turns down.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseAim(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
    }
}

}  // namespace
}  // namespace zub::host
