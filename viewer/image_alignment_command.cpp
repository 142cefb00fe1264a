// The viewer's Image Alignment command: runs the dialog, applies the circle,
// tells the host, and has the maps rebuilt for it.
#include <alignment.h>
#include <platform/graphics.h>

#include "fisheye_dlg.h"
#include "module_state.h"

namespace zub {

void CFishEyeDlg::OnImageAlignment() {
    platform::InvalidateAllWindows();
    // Ticks during the dialog draw nothing.
    SetMode(false, false, false);
    m_bNewFrame = false;
    if (!m_pFrame) return;
    m_bAligning = true;
    const std::optional<Circle> circle = RunAlignment(this, {m_pFrame.get(), m_nFrameWidth, m_nFrameHeight},
                                                      {m_nCenterRow, m_nCenterCol, m_nRadius, m_nRadiusV});
    m_bAligning = false;
    if (!circle) {
        // Nothing was shown, so nothing is applied.
        SetMode(true, false, false);
        return;
    }
    SetCircle(circle->centerRow, circle->centerCol, circle->radius, circle->radiusV);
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
