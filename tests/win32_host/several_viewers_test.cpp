// Two viewers side by side in one host window, each with its own camera: what
// one of them does, up to its destruction, leaves the other's picture as it was.
#include <resource.h>

#include "viewer_fixture.h"

namespace zub::test {
namespace {

constexpr DWORD kTickTimeoutMs = 2000;
// The second camera sees the room through another circle.
const synth::CameraParams kOtherCamera = {1280, 1024, 520, 640, 470, 0, 1};

class SideBySideTest : public ViewerTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        if (HasFatalFailure()) return;
        m_other = m_library.create();
        ASSERT_NE(m_other, nullptr);
        m_otherViewer = m_other->CreateWnd(0, m_window.Get());
        ASSERT_NE(m_otherViewer, nullptr);
        // Stretched as the first viewer is, so that Scale's rectangles hold.
        ::SendMessageA(m_otherViewer, WM_COMMAND, ID_FILL_WINDOW, 0);
        m_scale = ScaleAt(kHalfWidth, kHeight);
        const RECT left = {0, 0, kHalfWidth, kHeight};
        const RECT right = {kHalfWidth, 0, 2 * kHalfWidth, kHeight};
        m_fisheye->MoveWnd(0, &left);
        m_other->MoveWnd(0, &right);
        m_fisheye->SetDDrawMode(0, GetParam());
        m_other->SetDDrawMode(0, GetParam());
    }
    void TearDown() override {
        if (m_other) {
            m_other->DestroyWnd(0);
            m_library.release(m_other);
        }
        ViewerTest::TearDown();
    }

    // One frame to each live viewer, then messages until each has had a tick.
    void FeedBoth(int frames) {
        for (int i = 0; i < frames; ++i) {
            std::vector<HWND> fed;
            if (m_fisheye) {
                Feed(m_fisheye, m_firstCamera, m_fedFirst++);
                fed.push_back(m_viewer);
            }
            Feed(m_other, m_otherCamera, m_fedOther++);
            fed.push_back(m_otherViewer);
            std::vector<int> ticks;
            for (HWND v : fed) ticks.push_back(m_timers.For(v));
            const bool ticked = PumpUntil(
                [&] {
                    for (std::size_t k = 0; k < fed.size(); ++k)
                        if (m_timers.For(fed[k]) <= ticks[k]) return false;
                    return true;
                },
                kTickTimeoutMs);
            ASSERT_TRUE(ticked) << "frame " << i;
        }
    }
    static void Feed(IFishEye* fisheye, const synth::SyntheticCamera& camera, int index) {
        const std::vector<uint8_t> frame = camera.HostFrame(0);
        const synth::CameraParams& p = camera.Params();
        fisheye->InputFrame(0, frame.data(), p.width, p.height, FISHEYE_FORMAT_BGR24);
        if (index == 0) {
            const FisheyeAlignInfo circle = {0, p.centreRow, p.centreCol, p.radius, p.radius, {}};
            fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, sizeof circle, &circle);
        }
    }
    // The M1 views that do not pan by themselves: 1, 4 and 3.
    std::vector<Rect4> StillViews() const {
        const Scale& s = m_scale;
        const int w = s.W(320), h = s.H(240), right = s.X(320) + 5, below = s.Y(240) + 5;
        return {{right, 0, w, h}, {0, below, w, h}, {right, below, w, h}};
    }
    void ExpectStillViewsAsBefore(const Pixels& before, const char* after) {
        const Pixels now = CaptureClient(m_otherViewer);
        for (const Rect4& r : StillViews()) {
            const Rect4 c = before.Clip(r);
            EXPECT_TRUE(before.SameAs(now, c))
                << after << ": " << c.x << "," << c.y << " " << c.width << "x" << c.height;
        }
    }

    static constexpr int kHalfWidth = 600, kHeight = 500;
    IFishEye* m_other = nullptr;
    HWND m_otherViewer = nullptr;
    Scale m_scale{1.0f, 1.0f};
    synth::SyntheticCamera m_firstCamera;
    synth::SyntheticCamera m_otherCamera{kOtherCamera};
    int m_fedFirst = 0;
    int m_fedOther = 0;
};

// Takes reference pictures of both viewers, works the first with mouse, wheel and menu command,
// then destroys it. After each stage the second viewer's still views must match their reference
// pixel for pixel. The self-panning view is left out, since it changes without any input.
TEST_P(SideBySideTest, EachViewerKeepsItsPictureWhateverTheOtherDoes) {
    FeedBoth(3);
    const Pixels first = Screen(), other = CaptureClient(m_otherViewer);
    for (const Rect4& r : StillViews()) {
        ExpectDrawn(first, first.Clip(r));
        ExpectDrawn(other, other.Clip(r));
    }
    // Another circle, another picture.
    const Rect4 view1 = first.Clip(StillViews()[0]);
    // Different circles must give different pictures; if both looked alike, one viewer showing the
    // other's image would go unnoticed.
    EXPECT_FALSE(first.SameAs(other, view1));

    // The first viewer: a drag of view 1, the wheel on it, then mode M3.
    const int x = view1.x + view1.width / 2, y = view1.height / 2;
    ::SendMessageA(m_viewer, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    ::SendMessageA(m_viewer, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::SendMessageA(m_viewer, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 60, y + 10));
    ::SendMessageA(m_viewer, WM_LBUTTONUP, 0, MAKELPARAM(x + 60, y + 10));
    ::SendMessageA(m_viewer, WM_MOUSEWHEEL, MAKEWPARAM(0, 240), 0);
    Command(ID_MODE_M3);
    // New frames and ticks give both viewers the chance to redraw before they are compared.
    FeedBoth(3);
    // Without a visible change in the first viewer, the unchanged second one would prove nothing.
    EXPECT_FALSE(Screen().SameAs(first, view1)) << "the first viewer changed its picture";
    ExpectStillViewsAsBefore(other, "the other's drag, wheel and mode");

    // Destroys only the first viewer; the host window and the second viewer live on.
    Close();
    FeedBoth(3);
    ExpectStillViewsAsBefore(other, "the other's destruction");
}

INSTANTIATE_TEST_SUITE_P(DrawingPaths, SideBySideTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Surface" : "Bitmap"; });

}  // namespace
}  // namespace zub::test
