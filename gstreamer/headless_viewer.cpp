/*
 * Wraps one viewer window of the component inside a headless host window and turns each request
 * into a component call or a window message. The constructor opens host window, component and
 * viewer in that order and throws ViewerError if a step fails, so the other methods can rely on
 * all three. Input hands over a frame, Advance runs the window system's time, and ReadPixels then
 * fetches the picture.
 */
#include "headless_viewer.h"

#include <resource.h>
#include <zubfisheye/headless.h>

namespace zub::gst {

HeadlessViewer::HeadlessViewer(int width, int height) : m_width(width), m_height(height) {
    m_window.reset(ZubHeadless_CreateWindow(width, height));
    if (!m_window) throw ViewerError("cannot create a host window");
    m_fisheye.reset(IFishEye_Create());
    if (!m_fisheye) throw ViewerError("cannot create the component");
    m_viewer = m_fisheye->CreateWnd(0, static_cast<ZF_HWND>(m_window.get()));
    if (!m_viewer) throw ViewerError("the component opened no viewer");
    // Sized before the check below, which compares the client area with the size ReadPixels will
    // ask for.
    Fill();
    int w = 0, h = 0;
    if (!ZubHeadless_GetClientSize(m_viewer, &w, &h) || w != width || h != height)
        throw ViewerError("the viewer does not take the output size");
}

void HeadlessViewer::Fill() {
    const ZF_RECT fill = {0, 0, m_width, m_height};
    m_fisheye->MoveWnd(0, &fill);
}

void HeadlessViewer::SetMode(Mode mode) {
    ZubHeadless_SendMessage(m_viewer, host::kWmCommand, host::ModeCommand(mode), 0);
}

void HeadlessViewer::SetSurface(bool surface) { m_fisheye->SetDDrawMode(0, surface); }

void HeadlessViewer::SetCircle(int centreRow, int centreCol, int radius) {
    // Zeroed first, so the fields not set here go in as 0.
    FisheyeAlignInfo info{};
    info.nCenterRow = centreRow;
    info.nCenterCol = centreCol;
    info.nRadius = radius;
    info.nRadiusV = radius;
    m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, sizeof info, &info);
}

void HeadlessViewer::ResetViews(Mode mode) {
    // Reset View moves the viewer to its standard size: it goes back to fill
    // the output.
    ZubHeadless_SendMessage(m_viewer, host::kWmCommand, ID_RESET_VIEW, 0);
    Fill();
    SetMode(mode);
}

void HeadlessViewer::Input(const uint8_t* hostFrame, int width, int height) {
    m_fisheye->InputFrame(0, hostFrame, width, height, FISHEYE_FORMAT_BGR24);
}

void HeadlessViewer::Send(const MouseMessage& message) {
    ZubHeadless_SendMessage(m_viewer, message.message, message.wParam, message.lParam);
}

// Takes no window: the clock it moves is shared by the viewers of the whole process.
void HeadlessViewer::Advance(int milliseconds) { ZubHeadless_Advance(milliseconds); }

void HeadlessViewer::ReadPixels(uint8_t* rgb) const {
    if (!ZubHeadless_ReadPixels(m_viewer, 0, 0, m_width, m_height, rgb))
        throw ViewerError("cannot read the viewer's pixels");
}

}  // namespace zub::gst
