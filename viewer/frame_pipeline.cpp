// The frame pipeline: every tick of either timer that finds a frame waiting
// corrects and unwraps it, advances AutoPan and draws the current mode.
#include <cstring>

#include "display_mode.h"
#include "layout.h"
#include "viewer_core.h"

namespace zub {

namespace {

constexpr uint8_t kMidGrey = 128;

}  // namespace

Size ViewerCore::ViewSize() const {
    return M1ViewSize(m_state.scaleX, m_state.scaleY);
}

uint8_t* ViewerCore::Target(ByteBuffer& buffer, Size size) {
    buffer.Reserve(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 3);
    return buffer.get();
}

bool ViewerCore::ZoomView(ByteBuffer& view, const ByteBuffer& cut, int32_t zoom) {
    const Size size = ViewSize();
    if (!cut || size.width <= 0 || size.height <= 0) return false;
    ZoomCrop(Target(view, size), cut.get(), zoom, size.width, size.height);
    return true;
}

bool ViewerCore::RenderView6(Position at) {
    m_view6Due = at;
    return MakeViews({});
}

bool ViewerCore::View6Ready() {
    // View 6 is made only while AutoPan runs or the view is held, but drawn on
    // every frame: after a resize, a new buffer or a viewer's start it is made
    // again before it is drawn.
    const Size size = ViewSize();
    const std::size_t bytes = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 3;
    if (m_view6Size.width == size.width && m_view6Size.height == size.height && m_pView6.size() >= bytes) return true;
    const Position at = m_view6Size.width > 0 ? m_view6At : m_state.views.view6.position;
    return RenderView6(at);
}

void ViewerCore::DrawScaled(ByteBuffer& scaled, const uint8_t* src, Size source, Placement at, bool usable) {
    if (at.width <= 0 || at.height <= 0) return;
    const std::size_t bytes = static_cast<std::size_t>(at.width) * static_cast<std::size_t>(at.height) * 3;
    if (usable && !m_bSurfaceMode) {
        // Scaled straight into the bitmap DrawDib takes: the bytes a scaling
        // and the flip of the bitmap path give, without the flip's pass.
        m_presentScratch.Reserve(bytes);
        ResizeBilinearToBitmap(m_presentScratch.get(), src, source.width, source.height, at.width, at.height);
        ShowBitmap(m_presentScratch.get(), at.width, at.height, at.x, at.y, at.width, at.height);
        return;
    }
    uint8_t* out = Target(scaled, {at.width, at.height});
    if (usable) {
        ResizeBilinear(out, src, source.width, source.height, at.width, at.height);
    } else {
        std::memset(out, kMidGrey, bytes);
    }
    DrawView(out, at.width, at.height, at.x, at.y, m_bSurfaceMode);
}

void ViewerCore::Tick() {
    AdoptPendingFrame();
    if (m_bNewFrame && m_pFrame) ProcessFrame();
}

void ViewerCore::UpdateScale() {
    const Size client = m_window.ClientSize();
    const DisplayMode* const mode = DisplayModeOf(m_state.mode);
    // What the layout covers; nothing with Fill_Window, whose layout has no margins.
    Size covered = {0, 0};
    if (m_state.fillWindow || !mode) {
        // A window that had no area at initialisation gives no reference size.
        if (m_state.initCx <= 0 || m_state.initCy <= 0) return;
        m_state.scaleX = static_cast<float>(client.width) / static_cast<float>(m_state.initCx);
        m_state.scaleY = static_cast<float>(client.height) / static_cast<float>(m_state.initCy);
        m_state.layoutOrigin = {0, 0};
    } else {
        // One factor for both axes, so that pictures keep their proportions,
        // and the layout centred.
        const Size extent = mode->Extent();
        const float scale = std::max(0.0f, std::min(static_cast<float>(client.width) / static_cast<float>(extent.width),
                                                    static_cast<float>(client.height) / static_cast<float>(extent.height)));
        m_state.scaleX = m_state.scaleY = scale;
        covered = {ScaledEdge(extent.width, scale), ScaledEdge(extent.height, scale)};
        m_state.layoutOrigin = {(client.width - covered.width) / 2, (client.height - covered.height) / 2};
    }
    FillMargins({client, m_state.layoutOrigin, covered});
}

void ViewerCore::FillMargins(const LayoutBox& box) {
    if (box == m_margined) return;
    m_margined = box;
    if (box.covered.width <= 0) return;
    // Black around the layout: above and below it across the window, and
    // beside it between them.
    const Size client = box.client;
    const Position o = box.origin;
    const int32_t bottom = o.y + box.covered.height, right = o.x + box.covered.width;
    for (const Placement& at :
         {Placement{0, 0, client.width, o.y}, Placement{0, bottom, client.width, client.height - bottom},
          Placement{0, o.y, o.x, box.covered.height}, Placement{right, o.y, client.width - right, box.covered.height}})
        FillClient(at, 0);
}

void ViewerCore::ProcessFrame() {
    UpdateScale();
    const int32_t W = m_nFrameWidth, H = m_nFrameHeight;
    const DisplayMode* const mode = DisplayModeOf(m_state.mode);

    // Maps of another frame size than this one's are never used.
    const bool mapsSized = OnePass() ? m_direct.law.Width() == W && m_direct.law.Height() == H
                                     : m_pipeline.Width() == W && m_pipeline.Height() == H;
    if (m_state.rebuildMap || !mapsSized) m_state.mapReady = false;
    if (!m_state.mapReady) {
        if (OnePass()) {
            ConfigureDirectLaw();
        } else {
            FinishCorrection();
            m_pipeline.Configure({m_nCenterRow, m_nCenterCol, m_nRadius, m_nRadiusV}, W, H);
        }
        m_state.rebuildMap = false;
    } else if (!OnePass()) {
        StartCorrection();
        if (!mode || mode->ShowsPanorama()) m_correction.Unwrap(m_pPano.get());
    }
    if (mode) mode->BeforeAutoPan(*this);
    m_state.panTimer = m_window.StartPanTimer();
    m_state.mapReady = true;
    if (m_state.autoPan) {
        AutoPanTick();
        m_state.autoPan = true;
    }

    if (mode) mode->Draw(*this);
    // View 6 moves on while no mode draws it.
    if (m_view6Due) OnePass() ? AimDirectView6() : static_cast<void>(MakeViews({}));
    m_bNewFrame = false;
    m_state.firstTickDone = true;
}

void ViewerCore::StartCorrection() {
    EnsureHostFrame();
    m_correction.Start(m_pipeline, m_pFrame.get(), m_pCorrected.get());
    if (m_correctionSource) RecycleHostFrame(std::move(m_correctionSource));
    m_correctionSource.Release();
}

void ViewerCore::FinishCorrection() {
    // The views read only the square about the maps' circle, unless a circle
    // handed in since has moved them away from it until this map tick.
    const bool mapsCircle = m_nCenterRow == m_pipeline.CentreRow() && m_nCenterCol == m_pipeline.CentreCol() &&
                            m_nRadius == m_pipeline.Radius();
    m_correction.Finish(mapsCircle ? FisheyePipeline::Coverage::kCircleSquare : FisheyePipeline::Coverage::kWholeFrame);
    if (m_correctionSource) RecycleHostFrame(std::move(m_correctionSource));
    m_correctionSource.Release();
}

void ViewerCore::DropCorrection() {
    m_correction.Reset();
    m_correctionSource.Release();
}

}  // namespace zub
