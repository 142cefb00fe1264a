// What the viewer puts on the screen in M1, M2 and M3, on both drawing paths,
// at the size it opened with and moved to a larger one.
#include <resource.h>

#include <string>

#include "viewer_fixture.h"

namespace zub::test {
namespace {

// The drawing path under test: false the bitmap path (DrawDib), true the
// surface path through ZubDDrawV2.dll.
class DisplayTest : public ViewerTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(m_fisheye->SetDDrawMode(0, GetParam()), GetParam());
    }
};

TEST_P(DisplayTest, M1InA650By530ViewerDrawsViewsOfTheirOwnSize) {
    Move(kLayoutCx, kLayoutCy);
    RunFrames(3);
    const Pixels screen = Screen();
    for (Rect4 view : {Rect4{0, 0, 320, 240}, {325, 0, 320, 240}, {0, 245, 320, 240}, {325, 245, 320, 240}})
        ExpectDrawn(screen, view);
    ExpectBlank(screen, {320, 0, 5, 485});
    ExpectBlank(screen, {0, 240, 645, 5});
    ExpectBlank(screen, {645, 0, screen.width - 645, screen.height});
    // Position 250 turns view 1 to 140 degrees, along column 120 of the view.
    ExpectHueNear(screen.Hues({325 + 118, 0, 5, 240}), 140, 5, "view 1");
}

// Without Fill_Window the grid scales by one factor, the window's height over
// its own, and stands centred with black beside it.
TEST_P(DisplayTest, M1KeepsItsShapeCentredInAWideWindow) {
    ::SendMessageA(m_viewer, WM_COMMAND, ID_FILL_WINDOW, 0);
    constexpr int kWidth = 975, kHeight = 530;
    Move(kWidth, kHeight);
    RunFrames(3);
    const Pixels screen = Screen();
    const float factor = static_cast<float>(kHeight) / 485.0f;
    const Scale s = {factor, factor};
    const int covered = static_cast<int>(std::ceil(645 * static_cast<double>(factor))), left = (kWidth - covered) / 2;
    const int w = s.W(320), h = s.H(240), right = left + s.X(320) + 5, below = s.Y(240) + 5;
    for (Rect4 view : {Rect4{left, 0, w, h}, {right, 0, w, h}, {left, below, w, h}, {right, below, w, h}})
        ExpectDrawn(screen, view);
    for (Rect4 band : {Rect4{0, 0, left, kHeight}, Rect4{left + covered, 0, kWidth - left - covered, kHeight}})
        EXPECT_EQ(screen.ShareOtherThan(band, RGB(0, 0, 0)), 0.0) << band.x;
}

// View 6 is made only while AutoPan runs, but drawn on every frame: stopped
// by a press and then enlarged beyond the view size it was made at, it is
// made again at the new size before it is drawn.
TEST_P(DisplayTest, AStoppedAutoPanViewIsDrawnWholeAfterTheViewerGrows) {
    RunFrames(3);
    for (const int x : {100, 400}) {
        ::SendMessageA(m_viewer, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 100));
        ::SendMessageA(m_viewer, WM_LBUTTONUP, 0, MAKELPARAM(x, 100));
    }
    const int width = m_initialSize.cx * 11 / 5, height = m_initialSize.cy * 11 / 5;
    Move(width, height);
    RunFrames(3);
    const Scale s = {static_cast<float>(width) / static_cast<float>(m_initialSize.cx),
                     static_cast<float>(height) / static_cast<float>(m_initialSize.cy)};
    ExpectDrawn(Screen(), {0, 0, s.W(320), s.H(240)});
}

TEST_P(DisplayTest, M1ScalesWithTheWindow) {
    const Scale s = Enlarge();
    RunFrames(3);
    const Pixels screen = Screen();
    const int w = s.W(320), h = s.H(240), right = s.X(320) + 5, below = s.Y(240) + 5;
    for (Rect4 view : {Rect4{0, 0, w, h}, {right, 0, w, h}, {0, below, w, h}, {right, below, w, h}})
        ExpectDrawn(screen, view);
    ExpectBlank(screen, {w, 0, right - w, below + h});
    ExpectBlank(screen, {0, h, right + w, below - h});
    ExpectBlank(screen, {right + w, 0, screen.width - right - w, screen.height});
    ExpectBlank(screen, {0, below + h, screen.width, screen.height - below - h});
    ExpectHueNear(screen.Hues({right + s.X(120) - 2, 0, 5, h}), 140, 5, "view 1");
}

TEST_P(DisplayTest, M2StripRunsOnceAroundTheRoomFromLeftToRight) {
    const Scale s = Enlarge();
    Command(ID_MODE_M2);
    RunFrames(2);
    const Pixels screen = Screen();
    const int w = s.W(320), h = s.H(340), right = s.X(320) + 5;
    const Rect4 strip = {s.X(3), s.Y(345), s.W(640), s.Bottom(525) - s.Y(345)};
    for (Rect4 r : {Rect4{0, 0, w, h}, {right, 0, w, h}, strip}) ExpectDrawn(screen, r);
    ExpectBlank(screen, {w, 0, right - w, h});
    ExpectBlank(screen, {0, strip.y + strip.height, screen.width, screen.height - strip.y - strip.height});
    double previous = -1;
    for (int band = 0; band < 8; ++band) {
        const int bandWidth = strip.width / 8;
        const std::vector<double> hues =
            screen.Hues({strip.x + band * bandWidth + bandWidth / 4, strip.y, bandWidth / 2, strip.height});
        ExpectHueNear(hues, band * 45 + 22.5, 20, "strip band " + std::to_string(band));
        EXPECT_GT(MeanHue(hues), previous) << band;
        previous = MeanHue(hues);
    }
}

TEST_P(DisplayTest, M3HalvesHoldTheTwoHalvesOfTheRoom) {
    const Scale s = Enlarge();
    Command(ID_MODE_M3);
    RunFrames(2);
    ExpectHalvesOfTheRoom(Screen(), s);
}

INSTANTIATE_TEST_SUITE_P(Paths, DisplayTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Surface" : "Bitmap";
                         });

}  // namespace
}  // namespace zub::test
