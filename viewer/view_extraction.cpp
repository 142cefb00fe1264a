// Pan positions turned into 320 x 240 cuts of the corrected frame, and the
// AutoPan view that turns by itself.
#include <zubfisheye/engine.h>

#include <algorithm>

#include "display_mode.h"
#include "viewer_core.h"

namespace zub {

namespace {

constexpr int kWindowWidth = 320;
constexpr int kWindowHeight = 480;
constexpr int kCutWidth = 320;
constexpr int kCutHeight = 240;

}  // namespace

std::optional<ViewWindow> ViewerCore::ViewWindowAt(Position at) const {
    const DisplayMode* const mode = DisplayModeOf(m_state.mode);
    const std::optional<int32_t> reach = mode ? mode->Reach(at) : std::nullopt;
    if (!reach) return std::nullopt;
    const int32_t radial = *reach;
    int32_t angle = static_cast<int32_t>(at.x * 1.125 * 0.5);
    // A turn of exactly 0 or 180 degrees is never made.
    if (angle == 90) {
        angle = 89;
    } else if (angle == 270) {
        angle = 269;
    }

    const float theta = static_cast<float>(((angle + 90) % 360) * 0.00555 * 3.1416);

    // The view geometry is laid out for a circle of radius 480 and scaled to
    // the circle in force about its centre. The lens map's distances are
    // counted in the column radius (its field-of-view law reads d / m_nRadius),
    // so that radius sets the scale; m_nRadiusV only stretches the rows it reads.
    return ViewWindowForCircle(m_nCenterRow, m_nCenterCol, m_nRadius, theta, radial);
}

void ViewerCore::ExtractView(uint8_t* cut, uint8_t* window, int32_t x, int32_t y) {
    // The one-pass renderer reads no cut.
    if (OnePass() || !cut || !window || !m_pCorrected) return;
    const std::optional<ViewWindow> turned = ViewWindowAt({x, y});
    if (!turned) return;
    m_correction.Cover(&*turned, 1, kWindowWidth, kWindowHeight);
    SampleViewWindow(window, m_pCorrected.get(), m_nFrameWidth, m_nFrameHeight, *turned, kWindowWidth, 0,
                     kWindowHeight);
    ResizeBilinear(cut, window, kWindowWidth, kWindowHeight, kCutWidth, kCutHeight);
}

bool ViewerCore::MakeViews(std::span<ViewRequest> others) {
    ViewRequest view6{View::k6, &m_pCut1, &m_pView6, m_view6Due.value_or(Position{}), m_state.views.view6.zoom};
    ViewRequest* jobs[kMaxViewsAtOnce];
    int count = 0;
    if (m_view6Due) jobs[count++] = &view6;
    for (ViewRequest& r : others)
        if (count < kMaxViewsAtOnce) jobs[count++] = &r;
    m_view6Due.reset();
    // As ExtractView and ZoomView one view after the other, in two steps of
    // their own: the windows' rows, all views' in one run of bands, then each
    // view's cut and zoom.
    std::optional<ViewWindow> windows[kMaxViewsAtOnce];
    const auto window = [&](int i) { return m_pRotated.get() + i * kViewWindowBytes; };
    ViewWindow read[kMaxViewsAtOnce];
    int reading = 0;
    for (int i = 0; i < count; ++i) {
        if (jobs[i]->cut->get() && m_pRotated && m_pCorrected) windows[i] = ViewWindowAt(jobs[i]->at);
        if (windows[i]) read[reading++] = *windows[i];
    }
    m_correction.Cover(read, reading, kWindowWidth, kWindowHeight);
    ParallelBands(count * kWindowHeight, kWindowWidth, [&](int first, int last) {
        for (int row = first; row < last;) {
            const int i = row / kWindowHeight, r = row % kWindowHeight;
            const int rows = std::min(last - row, kWindowHeight - r);
            if (windows[i])
                SampleViewWindow(window(i), m_pCorrected.get(), m_nFrameWidth, m_nFrameHeight, *windows[i],
                                 kWindowWidth, r, rows);
            row += rows;
        }
    });
    ParallelBands(count, kCutWidth * kCutHeight, [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            ViewRequest& r = *jobs[i];
            if (windows[i]) ResizeBilinear(r.cut->get(), window(i), kWindowWidth, kWindowHeight, kCutWidth, kCutHeight);
            r.made = ZoomView(*r.image, *r.cut, r.zoom);
        }
    });
    if (!view6.made) return false;
    m_view6Size = ViewSize();
    m_view6At = view6.at;
    return true;
}

void ViewerCore::AutoPanTick() {
    if (m_state.dragging && m_state.activeView == View::k6) m_state.autoPan = false;
    if (!m_state.autoPan) return;
    // Take over where the user put view 6.
    Position& autoPan = m_state.views.view6.position;
    if (m_state.panoPick && m_state.hitView == View::k6) {
        autoPan = m_state.cur;
        m_state.panoPick = false;
    } else if (m_state.activeView == View::k6) {
        autoPan = m_state.cur;
        m_state.activeView = View::kNone;
    }
    autoPan.x += 4;
    if (autoPan.x / 640 > 0) autoPan.x -= 640 * (autoPan.x / 640);
    if (!m_state.viewsInit) autoPan = {90, 540};
    m_view6Due = autoPan;
}

void ViewerCore::InitViewsM1() {
    if (m_state.viewsInit) return;
    m_state.cur.x = 570;
    m_state.cur.y = 540;
    m_state.viewsInit = true;
}

void ViewerCore::InitViewsM2() {
    if (m_state.viewsInit) return;
    m_state.cur.x = 250;
    m_state.cur.y = 520;
    m_state.viewsInit = true;
}

}  // namespace zub
