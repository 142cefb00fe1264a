// The viewer's Image Alignment command: runs the dialog on the circle in
// force; OK applies the fitted circle, tells the host and has the maps rebuilt
// for it, Cancel changes nothing.
#include <platform/graphics.h>

#include "../viewer/fisheye_dlg.h"
#include "../viewer/module_state.h"
#include "alg_img.h"

namespace zub {

void CFishEyeDlg::OnImageAlignment() {
    platform::InvalidateAllWindows();
    // Before the first frame there is nothing to align: the mode stays.
    if (!m_pFrame) return;
    const bool m1 = m_bModeM1, m2 = m_bModeM2, m3 = m_bModeM3;
    // Ticks during the dialog draw nothing.
    SetMode(false, false, false);
    m_bNewFrame = false;
    AlgImg dialog(this);
    dialog.SetImage(m_pFrame.get(), m_nFrameWidth, m_nFrameHeight);
    dialog.SetCircle(m_nCenterRow, m_nCenterCol, m_nRadius);
    m_bAligning = true;
    m_pAlignDialog = &dialog;
    const intptr_t result = dialog.DoModal();
    m_pAlignDialog = nullptr;
    m_bAligning = false;
    // The window went while the dialog was up; nothing of the viewer is left to change.
    if (m_bClosed) return;
    if (result != platform::kIdOk) {
        // Cancelled, or never shown: as before, and nobody is told.
        SetMode(m1, m2, m3);
        return;
    }
    // A circle dragged far beyond the frame keeps the one in force.
    if (CircleFitsFrame(dialog.m_nOutRow, dialog.m_nOutCol, dialog.m_nOutRadius, dialog.m_nOutRadius, m_nFrameWidth,
                        m_nFrameHeight))
        SetCircle(dialog.m_nOutRow, dialog.m_nOutCol, dialog.m_nOutRadius, dialog.m_nOutRadius);
    m_alignInfo.nCenterRow = m_nCenterRow;
    m_alignInfo.nCenterCol = m_nCenterCol;
    m_alignInfo.nRadius = m_nRadius;
    m_alignInfo.nRadiusV = m_nRadiusV;
    g_bViewsInit = false;
    g_bMapReady = false;
    m_bNewFrame = true;
    SetMode(true, false, false);
    g_fScaleX = 1.0f;
    g_fScaleY = 1.0f;
    // Last, since the host may destroy the viewer in its callback.
    if (m_pHost) m_pHost->Notify(0, FISHEYE_KIND_ALIGNINFO, sizeof(FisheyeAlignInfo), &m_alignInfo);
}

}  // namespace zub
