// The viewer window's lifecycle, its messages handed to the core, and the
// window the core draws into.
#include "fisheye_dlg.h"

#include <platform/graphics.h>
#include <platform/menu.h>
#include <resource.h>

namespace zub {

using namespace platform;

CFishEyeDlg::CFishEyeDlg(Dialog* parent) : Dialog(IDD_FISHEYE_VIEWER, parent) {}

CFishEyeDlg::~CFishEyeDlg() = default;

void CFishEyeDlg::DoDataExchange() { m_btnOK.Attach(GetDlgItem(IDC_FISHEYE_OK)); }

bool CFishEyeDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    OpenAtLayoutExtent();
    m_core.Start();
    m_hDrawDib = DrawDibOpen();
    SetTimer(kFrameTimer, kTimerPeriodMs);
    m_hDisplayLib = DisplayLibrary::Instance().module;
    return true;
}

void CFishEyeDlg::OpenAtLayoutExtent() {
    // The template's width is the layouts' width in its dialog units, which
    // follow the screen's dpi (650 pixels at 96 dpi); its height is shorter
    // than the layouts, and a host that never moves the viewer would see them
    // cut. The height is made the layouts' at the width's scale.
    const Rect window = GetWindowRect(), client = GetClientRect();
    const int32_t clientWidth = client.right - client.left, clientHeight = client.bottom - client.top;
    if (clientWidth <= 0) return;
    const auto height = static_cast<int32_t>(
        (int64_t{kLayoutReferenceCy} * clientWidth + kLayoutReferenceCx / 2) / kLayoutReferenceCx);
    MoveWindow(window.left, window.top, window.right - window.left,
               (window.bottom - window.top) - clientHeight + height, false);
}

intptr_t CFishEyeDlg::OnPaint(const Message&) {
    if (!m_core.m_bNewFrame) {
        PaintDC dc(GetSafeHwnd());
        SendMessage(kWmIconEraseBkgnd, reinterpret_cast<uintptr_t>(dc.Get()), 0);
        // The erase took the black around the layout; the next frame paints it again.
        m_core.MarginsErased();
    }
    return Default();
}

intptr_t CFishEyeDlg::OnSize(const Message&) {
    // The scale factors follow the new size at the next processed frame.
    InvalidateAllWindows();
    return Default();
}

intptr_t CFishEyeDlg::OnClose(const Message&) { return Default(); }

void CFishEyeDlg::Close() {
    m_pHost = nullptr;
    DestroyWindow();
}

intptr_t CFishEyeDlg::OnDestroy(const Message&) {
    if (!m_bClosed) EndViewer();
    return Default();
}

intptr_t CFishEyeDlg::OnNcDestroy(const Message&) {
    // Without a WM_DESTROY before it (a host sent it), the viewer ends here:
    // the window lets go of it after this message.
    if (!m_bClosed) EndViewer();
    return Default();
}

void CFishEyeDlg::EndViewer() {
    // A dialog or menu open on the viewer ends as if the user cancelled it,
    // and the dialog's window goes before the frame it shows is released
    // below; the handlers that run them return once their loop has.
    m_bClosed = true;
    if (m_pAlignDialog) {
        m_pAlignDialog->EndDialog(kIdCancel);
        m_pAlignDialog->DestroyWindow();
    }
    if (m_bMenuOpen) EndMenu();
    DrawDibClose(m_hDrawDib);
    m_hDrawDib = nullptr;
    // The converter goes with the viewer whether or not frames arrived.
    m_pColor.Release();
    KillTimer(kFrameTimer);
    m_core.End();
}

intptr_t CFishEyeDlg::OnFrameTimer(const Message&) {
    // A viewer that has ended takes no more frames.
    if (!m_bClosed) m_core.Tick();
    return Default();
}

intptr_t CFishEyeDlg::OnLButtonDown(const Message& message) {
    const Point p = PointFromLParam(message.lParam);
    return m_core.LButtonDown(p.x, p.y) ? Default() : 0;
}

intptr_t CFishEyeDlg::OnLButtonUp(const Message&) { return m_core.LButtonUp() ? Default() : 0; }

intptr_t CFishEyeDlg::OnMouseMove(const Message& message) {
    const Point p = PointFromLParam(message.lParam);
    return m_core.MouseMove(p.x, p.y) ? Default() : 0;
}

intptr_t CFishEyeDlg::OnMouseWheel(const Message& message) {
    return m_core.MouseWheel(WheelDelta(message.wParam)) ? Default() : 0;
}

void CFishEyeDlg::OnOKButton() {
    m_btnOK.ShowWindow(kSwHide);
    m_core.OnResetView();
}

Size CFishEyeDlg::ClientSize() const {
    const Rect client = GetClientRect();
    return {client.right - client.left, client.bottom - client.top};
}

int32_t CFishEyeDlg::StartPanTimer() { return static_cast<int32_t>(SetTimer(kPanTimer, kTimerPeriodMs)); }

void CFishEyeDlg::StopTimer(int32_t id) { KillTimer(static_cast<uintptr_t>(id)); }

void CFishEyeDlg::InvalidateAll() { InvalidateAllWindows(); }

void CFishEyeDlg::Maximize() { ShowWindow(kSwMaximize); }

void CFishEyeDlg::Move(int32_t x, int32_t y, int32_t width, int32_t height) { MoveWindow(x, y, width, height, true); }

intptr_t CFishEyeDlg::WindowProc(const Message& message) {
    static constexpr MessageEntry<CFishEyeDlg> kMessageTable[] = {
        OnMessage(kWmPaint, &CFishEyeDlg::OnPaint),
        OnMessage(kWmSize, &CFishEyeDlg::OnSize),
        OnMessage(kWmClose, &CFishEyeDlg::OnClose),
        OnMessage(kWmDestroy, &CFishEyeDlg::OnDestroy),
        OnMessage(kWmNcDestroy, &CFishEyeDlg::OnNcDestroy),
        OnMessage(kWmTimer, &CFishEyeDlg::OnFrameTimer),
        OnMessage(kWmLButtonDown, &CFishEyeDlg::OnLButtonDown),
        OnMessage(kWmLButtonUp, &CFishEyeDlg::OnLButtonUp),
        OnMessage(kWmMouseMove, &CFishEyeDlg::OnMouseMove),
        OnMessage(kWmMouseWheel, &CFishEyeDlg::OnMouseWheel),
        OnMessage(kWmRButtonDown, &CFishEyeDlg::OnRButtonDown),
        OnCommand(IDC_FISHEYE_OK, &CFishEyeDlg::OnOKButton),
        OnCommand(ID_RESET_VIEW, &CFishEyeDlg::OnResetView),
        OnCommand(ID_FILL_WINDOW, &CFishEyeDlg::OnFillWindow),
        OnCommand(ID_MODE_M1, &CFishEyeDlg::OnModeM1),
        OnCommand(ID_MODE_M2, &CFishEyeDlg::OnModeM2),
        OnCommand(ID_MODE_M3, &CFishEyeDlg::OnModeM3),
        OnCommand(ID_VIEW_FULL_SCREEN, &CFishEyeDlg::OnFullScreen),
        OnCommand(ID_FILE_OPEN_FILE, &CFishEyeDlg::OnOpenFile),
        OnCommand(ID_IMAGE_ALIGNMENT, &CFishEyeDlg::OnImageAlignment),
        OnCommand(ID_AUTOPAN_ON, &CFishEyeDlg::OnAutoPanOn),
        OnCommand(ID_AUTOPAN_OFF, &CFishEyeDlg::OnAutoPanOff),
        OnCommand(ID_RELEASE_BUFFERS, &CFishEyeDlg::OnReleaseBuffers),
        IgnoreCommand<CFishEyeDlg>(ID_FILE_EXIT),
        IgnoreCommand<CFishEyeDlg>(ID_VIEW_100),
        IgnoreCommand<CFishEyeDlg>(ID_VIEW_125),
        IgnoreCommand<CFishEyeDlg>(ID_VIEW_150),
        IgnoreCommand<CFishEyeDlg>(ID_CHANGE_SIZE_ON),
    };
    return Dispatch(*this, kMessageTable, message);
}

}  // namespace zub
