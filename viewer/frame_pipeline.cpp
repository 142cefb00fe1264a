// The frame pipeline: every tick of either timer that finds a frame waiting
// corrects and unwraps it, advances AutoPan and draws the current mode.
#include <cstring>

#include "fisheye_dlg.h"
#include "layout.h"

namespace zub {

using namespace platform;

namespace {

constexpr uint8_t kMidGrey = 128;
// The resampling needs two source rows: the M2 strip reads all rings, the M3
// halves all but the innermost 50.
constexpr int32_t kMinStripRadius = 2;
constexpr int32_t kMinHalfRadius = 52;
constexpr int32_t kHalfColumns = kPanoColumns / 2;
constexpr int32_t kHalfUnusedRings = 50;

}  // namespace

Size CFishEyeDlg::ViewSize() const {
    return {ScaledSize(kViewBase.width, m_state.scaleX), ScaledSize(kViewBase.height, m_state.scaleY)};
}

uint8_t* CFishEyeDlg::Target(ByteBuffer& buffer, Size size) {
    buffer.Reserve(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 3);
    return buffer.get();
}

bool CFishEyeDlg::ZoomView(ByteBuffer& view, const ByteBuffer& cut, int32_t zoom) {
    const Size size = ViewSize();
    if (!cut || size.width <= 0 || size.height <= 0) return false;
    ZoomCrop(Target(view, size), cut.get(), zoom, size.width, size.height);
    return true;
}

bool CFishEyeDlg::RenderView6(ByteBuffer& cut, int32_t x, int32_t y) {
    ExtractView(cut.get(), x, y);
    if (!ZoomView(m_pView6, cut, m_state.views.view6.zoom)) return false;
    m_view6Size = ViewSize();
    m_view6At = {x, y};
    return true;
}

bool CFishEyeDlg::View6Ready() {
    // View 6 is made only while AutoPan runs or the view is held, but drawn on
    // every frame: after a resize, a new buffer or a viewer's start it is made
    // again before it is drawn.
    const Size size = ViewSize();
    const std::size_t bytes = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 3;
    if (m_view6Size.width == size.width && m_view6Size.height == size.height && m_pView6.size() >= bytes) return true;
    const Position at = m_view6Size.width > 0 ? m_view6At : m_state.views.view6.position;
    return RenderView6(m_pCut1, at.x, at.y);
}

void CFishEyeDlg::ResizeInto(ByteBuffer& dst, const uint8_t* src, Size source, Size size, bool usable) {
    if (size.width <= 0 || size.height <= 0) return;
    uint8_t* out = Target(dst, size);
    if (usable) {
        ResizeBilinear(out, src, source.width, source.height, size.width, size.height);
    } else {
        std::memset(out, kMidGrey, static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 3);
    }
}

intptr_t CFishEyeDlg::OnFrameTimer(const Message&) {
    AdoptPendingFrame();
    if (m_bNewFrame && m_pFrame) ProcessFrame();
    return Default();
}

void CFishEyeDlg::UpdateScale() {
    const Rect client = GetClientRect();
    // A window that had no area at initialisation gives no reference size.
    if (m_state.initCx <= 0 || m_state.initCy <= 0) return;
    m_state.scaleX = static_cast<float>(client.right - client.left) / static_cast<float>(m_state.initCx);
    m_state.scaleY = static_cast<float>(client.bottom - client.top) / static_cast<float>(m_state.initCy);
}

void CFishEyeDlg::ProcessFrame() {
    UpdateScale();
    const float sx = m_state.scaleX, sy = m_state.scaleY;
    const int32_t W = m_nFrameWidth, H = m_nFrameHeight, R = m_nRadius;

    // Maps of another frame size than this one's are never used.
    if (m_state.rebuildMap || m_pipeline.Width() != W || m_pipeline.Height() != H) m_state.mapReady = false;
    if (!m_state.mapReady) {
        m_pipeline.Configure(m_nCenterRow, m_nCenterCol, m_nRadius, m_nRadiusV, W, H);
        m_state.rebuildMap = false;
    } else {
        m_pipeline.Process(m_pFrame.get(), m_pCorrected.get(), m_pPano.get());
    }
    // Outermost ring first.
    for (int32_t k = 0; k < R; ++k)
        std::memcpy(m_pPanoRev.get() + k * kPanoRowBytes, m_pPano.get() + (R - 1 - k) * kPanoRowBytes, kPanoRowBytes);

    if (m_state.mode == Mode::kM1 && !m_state.viewsInit) {
        InitViewsM1();
        m_state.autoPan = true;
    }
    if (m_state.mode == Mode::kM2) {
        const Placement strip = M2StripPlacement(sx, sy);
        ResizeInto(m_pBlock, m_pPanoRev.get(), {kPanoColumns, R}, {strip.width, strip.height}, R >= kMinStripRadius);
        DrawView(m_pBlock.get(), strip.width, strip.height, strip.x, strip.y, m_bSurfaceMode);
        m_state.autoPan = true;
    }
    m_state.panTimer = static_cast<int32_t>(SetTimer(kPanTimer, kTimerPeriodMs));
    m_state.mapReady = true;
    if (m_state.autoPan) {
        AutoPanTick();
        m_state.autoPan = true;
    }

    if (m_state.mode == Mode::kM1 && m_state.firstTickDone) {
        DrawM1();
    } else if (m_state.mode == Mode::kM2) {
        DrawM2();
    } else if (m_state.mode == Mode::kM3) {
        DrawM3();
    }
    m_bNewFrame = false;
    m_state.firstTickDone = true;
}

void CFishEyeDlg::DrawM1() {
    const Size size = ViewSize();
    const auto draw = [&](View view, const ByteBuffer& image) {
        const Position at = M1ViewOrigin(view, m_state.scaleX, m_state.scaleY);
        DrawView(image.get(), size.width, size.height, at.x, at.y, m_bSurfaceMode);
    };
    if (!m_state.autoPan && m_state.activeView == View::k6) RenderView6(m_pCut0, m_state.cur.x, m_state.cur.y);
    if (View6Ready()) draw(View::k6, m_pView6);

    const auto extractAndDraw = [&](View view, ByteBuffer& cut, ByteBuffer& image) {
        const ViewState& v = m_state.views[view];
        ExtractView(cut.get(), v.position.x, v.position.y);
        if (ZoomView(image, cut, v.zoom)) draw(view, image);
    };
    extractAndDraw(View::k1, m_pCut0, m_pView1);
    extractAndDraw(View::k4, m_pCut2, m_pView4);
    extractAndDraw(View::k3, m_pCut3, m_pView3);
}

void CFishEyeDlg::DrawM2() {
    const Size tall = M2ViewSize(m_state.scaleX, m_state.scaleY);
    if (m_state.autoPan && View6Ready())
        DrawStretchedView(m_pView6.get(), tall.width, tall.height, 0, 0, m_bSurfaceMode);
    // The right view borrows the M1 buffers of views 4 and 3.
    ExtractView(m_pCut2.get(), m_state.views.view1.position.x, m_state.views.view1.position.y);
    if (ZoomView(m_pView3, m_pCut2, m_state.views.view1.zoom))
        DrawStretchedView(m_pView3.get(), tall.width, tall.height, M2RightViewX(m_state.scaleX), 0, m_bSurfaceMode);
}

void CFishEyeDlg::DrawM3() {
    const int32_t R = m_nRadius;
    const Size source = {kHalfColumns, R - kHalfUnusedRings};
    const bool usable = R >= kMinHalfRadius;
    SplitPanorama(m_pPano.get(), m_pHalfLeft.get(), m_pHalfRight.get(), R);
    for (const bool lower : {false, true}) {
        const Placement half = M3HalfPlacement(lower, m_state.scaleX, m_state.scaleY);
        ResizeInto(m_pPanoRev, (lower ? m_pHalfRight : m_pHalfLeft).get(), source, {half.width, half.height}, usable);
        DrawView(m_pPanoRev.get(), half.width, half.height, half.x, half.y, m_bSurfaceMode);
    }
}

}  // namespace zub
