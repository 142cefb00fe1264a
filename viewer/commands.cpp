// The commands the viewer window runs itself: Open File, the buffer release,
// and the dialog's own OK/Cancel.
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

void CFishEyeDlg::OnOpenFile() {
    m_core.OpenFileReset();
    const OpenFileRequest request = {"Video File(*.avi)|*.avi|Image File(*.bmp)|*.bmp|All File(*.*)|*.*||", "avi",
                                     "*.avi", true};
    // The choice is not used: no file is opened.
    std::string chosen;
    GetOpenFileName(GetSafeHwnd(), request, &chosen);
    MoveWindow(0, 0, 720, 540, true);
}

void CFishEyeDlg::OnReleaseBuffers() {
    m_core.ReleaseViewBuffers();
    EndDialog(kIdCancel);
}

}  // namespace zub
