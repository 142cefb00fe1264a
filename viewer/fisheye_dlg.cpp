// The viewer's lifecycle: construction, window initialisation, paint and size
// handling, the reset command and the clean-up when the window goes.
#include "fisheye_dlg.h"

#include <platform/graphics.h>
#include <platform/menu.h>
#include <resource.h>

#include "inherited_state.h"

namespace zub {

using namespace platform;

CFishEyeDlg::CFishEyeDlg(Dialog* parent) : Dialog(IDD_FISHEYE_VIEWER, parent), m_state(InheritedState()) {}

CFishEyeDlg::~CFishEyeDlg() = default;

void CFishEyeDlg::DoDataExchange() { m_btnOK.Attach(GetDlgItem(IDC_FISHEYE_OK)); }

bool CFishEyeDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    m_state.mode = Mode::kM1;
    m_bNewFrame = false;
    m_pFrame.Release();
    DropCorrection();
    m_pipeline = {};
    m_hDrawDib = DrawDibOpen();
    m_bSurfaceMode = false;
    // AutoPan runs and the button is up in every new viewer: a stop or a press
    // belonged to the window of an earlier one.
    m_state.autoPan = true;
    m_state.lButtonDown = false;
    m_state.dragging = false;
    SetTimer(kFrameTimer, kTimerPeriodMs);
    m_state.initCx = kLayoutReferenceCx;
    m_state.initCy = kLayoutReferenceCy;
    m_hDisplayLib = DisplayLibrary::Instance().module;
    return true;
}

intptr_t CFishEyeDlg::OnPaint(const Message&) {
    if (!m_bNewFrame) {
        PaintDC dc(GetSafeHwnd());
        SendMessage(kWmIconEraseBkgnd, reinterpret_cast<uintptr_t>(dc.Get()), 0);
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
    // A dialog or menu open on the viewer ends as if the user cancelled it,
    // and the dialog's window goes before the frame it shows is released
    // below; the handlers that run them return once their loop has.
    m_bClosed = true;
    if (m_pAlignDialog) {
        m_pAlignDialog->EndDialog(kIdCancel);
        m_pAlignDialog->DestroyWindow();
    }
    if (m_bMenuOpen) EndMenu();
    const intptr_t result = Default();
    DrawDibClose(m_hDrawDib);
    m_hDrawDib = nullptr;
    m_state.mapReady = false;
    m_state.autoPan = false;
    // The converter goes with the viewer whether or not frames arrived.
    m_pColor.Release();
    if (m_pFrame) {
        ReleaseWorkingBuffers();
        KillTimer(kFrameTimer);
        KillTimer(static_cast<uintptr_t>(m_state.panTimer));
        m_pFrame.Release();
    }
    // The next viewer starts from what this one leaves.
    LeaveState(m_state);
    return result;
}

void CFishEyeDlg::OnOKButton() {
    m_btnOK.ShowWindow(kSwHide);
    OnResetView();
}

void CFishEyeDlg::OnResetView() {
    InvalidateAllWindows();
    m_state.mode = Mode::kM1;
    // The rebuilt maps follow the saved circle; a zero circle is never restored
    // over a usable one.
    m_state.rebuildMap = true;
    const SavedCircle saved = m_state.savedCircle;
    if (saved.radius > 0) SetCircle(saved.centerRow, saved.centerCol, saved.radius, saved.radius);
    MoveWindow(0, 0, 720, 540, true);
    m_state.viewsInit = false;
}

intptr_t CFishEyeDlg::WindowProc(const Message& message) {
    static constexpr MessageEntry<CFishEyeDlg> kMessageTable[] = {
        OnMessage(kWmPaint, &CFishEyeDlg::OnPaint),
        OnMessage(kWmSize, &CFishEyeDlg::OnSize),
        OnMessage(kWmClose, &CFishEyeDlg::OnClose),
        OnMessage(kWmDestroy, &CFishEyeDlg::OnDestroy),
        OnMessage(kWmTimer, &CFishEyeDlg::OnFrameTimer),
        OnMessage(kWmLButtonDown, &CFishEyeDlg::OnLButtonDown),
        OnMessage(kWmLButtonUp, &CFishEyeDlg::OnLButtonUp),
        OnMessage(kWmMouseMove, &CFishEyeDlg::OnMouseMove),
        OnMessage(kWmMouseWheel, &CFishEyeDlg::OnMouseWheel),
        OnMessage(kWmRButtonDown, &CFishEyeDlg::OnRButtonDown),
        OnCommand(IDC_FISHEYE_OK, &CFishEyeDlg::OnOKButton),
        OnCommand(ID_RESET_VIEW, &CFishEyeDlg::OnResetView),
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
