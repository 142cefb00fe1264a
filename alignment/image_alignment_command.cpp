// The viewer's Image Alignment command: runs the dialog, applies the circle,
// tells the host, and has the maps rebuilt for it.
#include <platform/graphics.h>

#include "../viewer/fisheye_dlg.h"
#include "../viewer/module_state.h"
#include "alg_img.h"

namespace zub {

void CFishEyeDlg::OnImageAlignment() {
    platform::InvalidateAllWindows();
    // Ticks during the dialog draw nothing.
    SetMode(false, false, false);
    m_bNewFrame = false;
    if (!m_pFrame) return;
    AlgImg dialog(this);
    dialog.SetImage(m_pFrame.get(), m_nFrameWidth, m_nFrameHeight);
    m_bAligning = true;
    const intptr_t result = dialog.DoModal();
    m_bAligning = false;
    if (result == -1) {
        // Nothing was shown, so nothing is applied.
        SetMode(true, false, false);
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
    if (m_pHost) m_pHost->Notify(0, FISHEYE_KIND_ALIGNINFO, sizeof(FisheyeAlignInfo), &m_alignInfo);
    g_bViewsInit = false;
    g_bMapReady = false;
    m_bNewFrame = true;
    SetMode(true, false, false);
    g_fScaleX = 1.0f;
    g_fScaleY = 1.0f;
}

}  // namespace zub
