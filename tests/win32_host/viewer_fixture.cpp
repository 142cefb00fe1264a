/*
 * Opens a real viewer in the host's window, feeds it camera frames and checks the screen's pixels
 * against the layouts' rectangles. SetUp samples the colour of the empty viewer, which ExpectDrawn
 * and ExpectBlank later compare with. RunFrames feeds from a thread timer, whose callback gets no
 * object pointer and so finds the fixture through s_current. Feeding and moving use m_fisheye
 * unchecked, so Close comes after them.
 */
#include "viewer_fixture.h"

#include <resource.h>

namespace zub::test {

namespace {

constexpr UINT kFramePeriodMs = 33;
// Generous bounds for a slow machine; a passing run takes a fraction of them.
constexpr DWORD kCreateTimeoutMs = 3000;
constexpr DWORD kFrameTimeoutMs = 2000;

}  // namespace

ViewerTest* ViewerTest::s_current = nullptr;

void ViewerTest::SetUp() {
    ASSERT_TRUE(m_library.Loaded()) << "ZubFisheye.dll beside " << ProgramFolder();
    ASSERT_NE(m_window.Get(), nullptr);
    ASSERT_TRUE(m_timers.Installed());
    m_frame = m_camera.HostFrame(0);
    m_fisheye = m_library.create();
    ASSERT_NE(m_fisheye, nullptr);
    m_viewer = m_fisheye->CreateWnd(0, m_window.Get());
    ASSERT_NE(m_viewer, nullptr);
    EXPECT_TRUE(m_fisheye->SetHost(&m_host));
    // The layouts stretched to the viewer, each axis on its own, so that the
    // rectangles of Scale hold; DisplayTest holds the default's one factor.
    ::SendMessageA(m_viewer, WM_COMMAND, ID_FILL_WINDOW, 0);
    RECT client{};
    ::GetClientRect(m_viewer, &client);
    m_initialSize = {client.right, client.bottom};
    // The viewer paints itself empty before the first frame.
    ASSERT_TRUE(PumpUntil([&] { return !::GetUpdateRect(m_viewer, nullptr, FALSE); }, kCreateTimeoutMs));
    // An empty update region only says that no painting is pending, so messages run a little
    // longer before the pixels are read.
    PumpFor(100);
    const Pixels empty = Screen();
    ASSERT_GT(empty.width, 0) << "the screen could not be read";
    m_empty = empty.ColourAt(empty.width - 1, empty.height - 1);
}

void ViewerTest::TearDown() {
    Close();
}

// A test may close early: TearDown's second call then finds null and returns, as it does when
// SetUp failed before creating the component.
void ViewerTest::Close() {
    if (m_fisheye == nullptr) return;
    m_fisheye->DestroyWnd(0);
    m_library.release(m_fisheye);
    m_fisheye = nullptr;
}

void ViewerTest::Feed() {
    m_fisheye->InputFrame(0, m_frame.data(), m_camera.Params().width, m_camera.Params().height,
                          FISHEYE_FORMAT_BGR24);
    if (m_fed++ == 0) {
        const synth::CameraParams& p = m_camera.Params();
        const FisheyeAlignInfo circle = {0, p.centreRow, p.centreCol, p.radius, p.radius, {}};
        m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, sizeof circle, &circle);
    }
    // Read after the frame went in, so that RunFrames waits for a tick later than this.
    m_viewerTicksAtFeed = m_timers.For(m_viewer);
}

void CALLBACK ViewerTest::OnFeedTimer(HWND, UINT, UINT_PTR, DWORD) {
    // The timer goes on firing while RunFrames waits for the viewer's tick; the target keeps extra
    // frames out.
    if (s_current != nullptr && s_current->m_fed < s_current->m_target) s_current->Feed();
}

// Needs at least 1 frame, as the first goes in at once and the timer brings the rest. With 3
// already fed, RunFrames(2) aims at 5 and waits up to 4000 ms.
void ViewerTest::RunFrames(int frames) {
    m_target = m_fed + frames;
    s_current = this;
    Feed();
    const UINT_PTR timer = ::SetTimer(nullptr, 0, kFramePeriodMs, &ViewerTest::OnFeedTimer);
    const bool done = PumpUntil([&] { return m_fed >= m_target && m_timers.For(m_viewer) > m_viewerTicksAtFeed; },
                                kFrameTimeoutMs * frames);
    ::KillTimer(nullptr, timer);
    s_current = nullptr;
    EXPECT_TRUE(done) << "frames fed " << m_fed << " of " << m_target;
}

void ViewerTest::Move(int width, int height) const {
    const RECT rect = {0, 0, width, height};
    m_fisheye->MoveWnd(0, &rect);
}

Scale ViewerTest::Enlarge() const {
    // 650 x 530 becomes 975 x 663, as the + 3 rounds 662.5 up; the scales are 1.5 and about 1.251.
    const int width = kLayoutCx * 3 / 2, height = (kLayoutCy * 5 + 3) / 4;
    Move(width, height);
    return ScaleAt(width, height);
}

void ExpectHueNear(const std::vector<double>& hues, double expected, double tolerance, const std::string& what) {
    ASSERT_GT(hues.size(), 100u) << what;
    EXPECT_LT(synth::HueDistance(MeanHue(hues), expected), tolerance) << what << ": " << MeanHue(hues);
}

void ViewerTest::ExpectHalvesOfTheRoom(const Pixels& screen, Scale s) const {
    const int w = s.W(640), h = s.H(240), lower = s.Y(240);
    ExpectDrawn(screen, {0, 0, w, h});
    ExpectDrawn(screen, {0, lower, w, h});
    ExpectBlank(screen, {w, 0, screen.width - w, screen.height});
    for (int half = 0; half < 2; ++half) {
        double previous = -1;
        for (int band = 0; band < 4; ++band) {
            // Samples the middle half of each 45 degree band. At scale 1, band 1 of the lower half
            // covers x 200 to 279 and expects 180 + 45 + 22.5 = 247.5; a tolerance of 20 keeps the
            // mean inside its own band.
            const std::vector<double> hues = screen.Hues({band * w / 4 + w / 16, half * lower, w / 8, h});
            ExpectHueNear(hues, half * 180 + band * 45 + 22.5, 20,
                          (half == 0 ? "upper band " : "lower band ") + std::to_string(band));
            EXPECT_GT(MeanHue(hues), previous) << half << " " << band;
            previous = MeanHue(hues);
        }
    }
}

void ViewerTest::ExpectDrawn(const Pixels& screen, Rect4 r) const {
    const Rect4 c = screen.Clip(r);
    ASSERT_TRUE(c.width > 0 && c.height > 0) << r.x << "," << r.y << " " << r.width << "x" << r.height
                                             << " outside " << screen.width << "x" << screen.height;
    // A picture too small or shifted leaves an edge empty. Of an edge 640 pixels long, more than
    // 576 must differ from the empty colour.
    const Rect4 edges[] = {{c.x, c.y, c.width, 1},
                           {c.x, c.y + c.height - 1, c.width, 1},
                           {c.x, c.y, 1, c.height},
                           {c.x + c.width - 1, c.y, 1, c.height}};
    for (const Rect4& e : edges)
        EXPECT_GT(screen.ShareOtherThan(e, m_empty), 0.9)
            << "edge " << e.x << "," << e.y << " " << e.width << "x" << e.height << " of " << r.x << "," << r.y << " "
            << r.width << "x" << r.height;
}

void ViewerTest::ExpectBlank(const Pixels& screen, Rect4 r) const {
    const Rect4 c = screen.Clip(r);
    // Unlike in ExpectDrawn, a rectangle wholly outside the viewer passes.
    if (c.width == 0 || c.height == 0) return;
    EXPECT_EQ(screen.ShareOtherThan(c, m_empty), 0.0) << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

}  // namespace zub::test
