// The viewer's Image Alignment command: runs the dialog, applies the circle,
// tells the host, and has the maps rebuilt for it.
#include <alignment.h>
#include <platform/graphics.h>

#include "fisheye_dlg.h"

namespace zub {

void CFishEyeDlg::OnImageAlignment() {
    platform::InvalidateAllWindows();
    // Ticks during the dialog draw nothing.
    m_state.mode = Mode::kNone;
    m_bNewFrame = false;
    if (!m_pFrame) return;
    m_bAligning = true;
    const std::optional<Circle> circle = RunAlignment(this, {m_pFrame.get(), m_nFrameWidth, m_nFrameHeight},
                                                      {m_nCenterRow, m_nCenterCol, m_nRadius, m_nRadiusV});
    m_bAligning = false;
    if (!circle) {
        // Nothing was shown, so nothing is applied.
        m_state.mode = Mode::kM1;
        return;
    }
    SetCircle(circle->centerRow, circle->centerCol, circle->radius, circle->radiusV);
    m_alignInfo.nCenterRow = m_nCenterRow;
    m_alignInfo.nCenterCol = m_nCenterCol;
    m_alignInfo.nRadius = m_nRadius;
    m_alignInfo.nRadiusV = m_nRadiusV;
    if (m_pHost) m_pHost->Notify(0, FISHEYE_KIND_ALIGNINFO, sizeof(FisheyeAlignInfo), &m_alignInfo);
    m_state.viewsInit = false;
    m_state.mapReady = false;
    m_bNewFrame = true;
    m_state.mode = Mode::kM1;
    m_state.scaleX = 1.0f;
    m_state.scaleY = 1.0f;
}

}  // namespace zub
