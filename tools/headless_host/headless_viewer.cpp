/*
 * Drives the component's viewer through the component interface and the headless window calls. The
 * constructor opens a host window, creates the component, has it open its viewer there, and then
 * sets size, drawing path and mode. After that, frames and alignment go in through the component,
 * while modes and input travel as messages to the viewer's handle. A step that fails in the
 * constructor throws, and the handles already held release themselves.
 */
#include "headless_host/headless_viewer.h"

#include <resource.h>
#include <zubfisheye/headless.h>

namespace zub::host {

HeadlessViewer::HeadlessViewer(Size window, Mode mode, bool surface, std::optional<Renderer> renderer)
    : m_windowSize(window) {
    m_window.reset(ZubHeadless_CreateWindow(window.width, window.height));
    if (!m_window) throw ViewerError("cannot create the host window");
    // The class declares the component after the window, so it is destroyed first and closes its
    // viewer while the host window still exists, even when a later step here throws.
    m_fisheye.reset(IFishEye_Create());
    if (!m_fisheye) throw ViewerError("cannot create the component");
    // A viewer takes its renderer when it is made.
    if (renderer) ZubFisheye_SetRenderer(m_fisheye.get(), static_cast<int>(renderer.value()));
    m_viewer = m_fisheye->CreateWnd(0, static_cast<ZF_HWND>(m_window.get()));
    if (!m_viewer) throw ViewerError("the component did not open its viewer");
    Fill();
    SetSurface(surface);
    SetMode(mode);
    // Measured once, after Fill; ReadPixels relies on this size for every picture, which is why
    // ResetViews has to fill the window again.
    if (!ZubHeadless_GetClientSize(m_viewer, &m_pictureSize.width, &m_pictureSize.height) || m_pictureSize.width <= 0 ||
        m_pictureSize.height <= 0)
        throw ViewerError("the viewer has no client area");
}

void HeadlessViewer::Fill() {
    const ZF_RECT fill = {0, 0, m_windowSize.width, m_windowSize.height};
    m_fisheye->MoveWnd(0, &fill);
}

void HeadlessViewer::SetMode(Mode mode) { ZubHeadless_SendMessage(m_viewer, kWmCommand, ModeCommand(mode), 0); }

void HeadlessViewer::SetSurface(bool surface) { m_fisheye->SetDDrawMode(0, surface); }

void HeadlessViewer::InputFrame(const uint8_t* hostFrame, int width, int height) {
    m_fisheye->InputFrame(0, hostFrame, width, height, FISHEYE_FORMAT_BGR24);
}

void HeadlessViewer::SetAlignInfo(const Circle& circle) {
    // Zeroed so that any field not set below goes in as 0.
    FisheyeAlignInfo info{};
    info.nCenterRow = circle.centreRow;
    info.nCenterCol = circle.centreCol;
    info.nRadius = circle.radius;
    info.nRadiusV = circle.radiusV;
    m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, sizeof info, &info);
}

void HeadlessViewer::ResetViews(Mode mode) {
    // Reset View moves the viewer to its standard size: it goes back to fill
    // the window.
    ZubHeadless_SendMessage(m_viewer, kWmCommand, ID_RESET_VIEW, 0);
    Fill();
    SetMode(mode);
}

void HeadlessViewer::Send(unsigned message, uintptr_t wParam, intptr_t lParam) {
    ZubHeadless_SendMessage(m_viewer, message, wParam, lParam);
}

void HeadlessViewer::Advance(int milliseconds) { ZubHeadless_Advance(milliseconds); }

void HeadlessViewer::ReadPixels(uint8_t* rgb) const {
    // The caller's buffer must hold width x height x 3 bytes of PictureSize.
    if (!ZubHeadless_ReadPixels(m_viewer, 0, 0, m_pictureSize.width, m_pictureSize.height, rgb))
        throw ViewerError("cannot read the viewer's pixels");
}

}  // namespace zub::host
