// The viewer's Image Alignment command: runs the dialog on the circle in
// force; OK applies the fitted circle, tells the host and has the maps rebuilt
// for it, Cancel changes nothing.
#include <alignment.h>
#include <platform/graphics.h>

#include "fisheye_dlg.h"

namespace zub {

void CFishEyeDlg::OnImageAlignment() {
    ViewerCore& core = m_core;
    // The command reaches the viewer again while its dialog is up (the dialog's
    // modal loop delivers what the host posts): the open dialog stays the only one.
    if (core.m_bAligning) return;
    platform::InvalidateAllWindows();
    // Before the first frame there is nothing to align: the mode stays.
    if (!core.m_pFrame) return;
    const Mode mode = core.m_state.mode;
    // Ticks during the dialog draw nothing.
    core.m_state.mode = Mode::kNone;
    core.m_bNewFrame = false;
    core.m_bAligning = true;
    core.EnsureHostFrame();
    const std::optional<Circle> circle =
        RunAlignment(this, {core.m_pFrame.get(), core.m_nFrameWidth, core.m_nFrameHeight},
                     {core.m_nCenterRow, core.m_nCenterCol, core.m_nRadius, core.m_nRadiusV}, m_pAlignDialog);
    core.m_bAligning = false;
    // The window went while the dialog was up; nothing of the viewer is left to change.
    if (m_bClosed) return;
    if (!circle) {
        // Cancelled, or never shown: as before, and nobody is told.
        core.m_state.mode = mode;
        return;
    }
    core.ApplyAlignment(*circle);
    m_alignInfo.nCenterRow = core.m_nCenterRow;
    m_alignInfo.nCenterCol = core.m_nCenterCol;
    m_alignInfo.nRadius = core.m_nRadius;
    m_alignInfo.nRadiusV = core.m_nRadiusV;
    // Last, since the host may destroy the viewer in its callback.
    if (m_pHost) m_pHost->Notify(0, FISHEYE_KIND_ALIGNINFO, sizeof(FisheyeAlignInfo), &m_alignInfo);
}

}  // namespace zub
