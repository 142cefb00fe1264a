// The core's life with its window, and the commands that belong to no
// display mode: AutoPan On and Off, the reset, what Open File, the buffer
// release and an alignment change of the viewer.
#include "viewer_core.h"

#include "inherited_state.h"

namespace zub {

ViewerCore::ViewerCore(ViewerWindow& window) : m_state(InheritedState()), m_window(window) {}

void ViewerCore::Start() {
    m_state.mode = Mode::kM1;
    m_bNewFrame = false;
    m_pFrame.Release();
    ReleaseYuvFrame();
    m_spareHostFrame.Release();
    m_frameColours.reset();
    DropCorrection();
    m_pipeline = {};
    m_bSurfaceMode = false;
    // AutoPan runs and the button is up in every new viewer: a stop or a press
    // belonged to the window of an earlier one.
    m_state.autoPan = true;
    m_state.lButtonDown = false;
    m_state.dragging = false;
    // Fill_Window belongs to the window it was chosen in.
    m_state.fillWindow = false;
    m_state.initCx = kLayoutReferenceCx;
    m_state.initCy = kLayoutReferenceCy;
    // A new window has had no margins painted.
    m_margined = {};
}

void ViewerCore::End() {
    m_state.mapReady = false;
    m_state.autoPan = false;
    if (m_pFrame) {
        ReleaseWorkingBuffers();
        m_window.StopTimer(m_state.panTimer);
        m_pFrame.Release();
        ReleaseYuvFrame();
        m_spareHostFrame.Release();
        m_frameColours.reset();
    }
    // The next viewer starts from what this one leaves.
    LeaveState(m_state);
}

void ViewerCore::SetRenderer(Renderer renderer) {
    if (renderer == m_renderer) return;
    // Neither renderer's maps or half-made corrected frame serve the other.
    DropCorrection();
    m_direct.ClearPictures();
    m_renderer = renderer;
    m_state.mapReady = false;
}

void ViewerCore::OnAutoPanOn() { m_state.autoPan = true; }

void ViewerCore::SetFillWindow(bool fill) {
    m_state.fillWindow = fill;
    m_window.InvalidateAll();
}

void ViewerCore::OnAutoPanOff() {
    m_state.autoPan = false;
    m_window.StopTimer(m_state.panTimer);
}

void ViewerCore::OnResetView() {
    m_window.InvalidateAll();
    m_state.mode = Mode::kM1;
    // The rebuilt maps follow the saved circle; a zero circle is never restored
    // over a usable one.
    m_state.rebuildMap = true;
    const Circle saved = m_state.savedCircle;
    if (saved.radius > 0) SetCircle(saved.centreRow, saved.centreCol, saved.radius, saved.radius);
    m_window.Move(0, 0, 720, 540);
    m_state.viewsInit = false;
}

void ViewerCore::OpenFileReset() {
    m_window.InvalidateAll();
    m_state.mapReady = false;
    m_state.autoPan = false;
    m_bNewFrame = false;
    m_state.mode = Mode::kNone;
    ResetZoomSteps(m_state.views);
}

void ViewerCore::ReleaseViewBuffers() {
    // Released for good until the next frame allocates them again; everything
    // that reads them skips a missing buffer.
    for (ByteBuffer* buffer : {&m_pView1, &m_pView6, &m_pRotated, &m_pCut0, &m_pCut1}) buffer->Release();
    m_view6Size = {0, 0};
}

void ViewerCore::ApplyAlignment(const Circle& circle) {
    SetCircle(circle.centreRow, circle.centreCol, circle.radius, circle.radiusV);
    m_state.viewsInit = false;
    m_state.mapReady = false;
    m_bNewFrame = true;
    m_state.mode = Mode::kM1;
    m_state.scaleX = 1.0f;
    m_state.scaleY = 1.0f;
}

}  // namespace zub
