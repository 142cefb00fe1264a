// The commands of the viewer window that belong to no display mode: AutoPan
// On and Off, Open File, the buffer release, and the dialog's own OK/Cancel.
#include <platform/graphics.h>
#include <platform/system.h>

#include <string>

#include "fisheye_dlg.h"

namespace zub {

using namespace platform;

// Escape, Enter and a close request would hide the viewer through the
// dialog defaults, leaving the host an empty area: the viewer stays.
void CFishEyeDlg::OnOK() {}

void CFishEyeDlg::OnCancel() {}

void CFishEyeDlg::OnAutoPanOn() { m_state.autoPan = true; }

void CFishEyeDlg::OnAutoPanOff() {
    m_state.autoPan = false;
    KillTimer(static_cast<uintptr_t>(m_state.panTimer));
}

void CFishEyeDlg::OnOpenFile() {
    InvalidateAllWindows();
    m_state.mapReady = false;
    m_state.autoPan = false;
    m_bNewFrame = false;
    m_state.mode = Mode::kNone;
    ResetZoomSteps(m_state.views);
    const OpenFileRequest request = {"Video File(*.avi)|*.avi|Image File(*.bmp)|*.bmp|All File(*.*)|*.*||", "avi",
                                     "*.avi", true};
    // The choice is not used: no file is opened.
    std::string chosen;
    GetOpenFileName(GetSafeHwnd(), request, &chosen);
    MoveWindow(0, 0, 720, 540, true);
}

void CFishEyeDlg::OnReleaseBuffers() {
    // Released for good until the next frame allocates them again; everything
    // that reads them skips a missing buffer.
    for (ByteBuffer* buffer : {&m_pView1, &m_pView6, &m_pRotated, &m_pCut0, &m_pCut1}) buffer->Release();
    m_view6Size = {0, 0};
    EndDialog(kIdCancel);
}

}  // namespace zub
