// The viewer's Image Alignment command: runs the dialog on the circle in
// force; OK applies the fitted circle, tells the host and has the maps rebuilt
// for it, Cancel changes nothing.
#include <alignment.h>
#include <platform/graphics.h>

#include "fisheye_dlg.h"

namespace zub {

void CFishEyeDlg::OnImageAlignment() {
    platform::InvalidateAllWindows();
    // Before the first frame there is nothing to align: the mode stays.
    if (!m_pFrame) return;
    const Mode mode = m_state.mode;
    // Ticks during the dialog draw nothing.
    m_state.mode = Mode::kNone;
    m_bNewFrame = false;
    m_bAligning = true;
    const std::optional<Circle> circle =
        RunAlignment(this, {m_pFrame.get(), m_nFrameWidth, m_nFrameHeight},
                     {m_nCenterRow, m_nCenterCol, m_nRadius, m_nRadiusV}, m_pAlignDialog);
    m_bAligning = false;
    // The window went while the dialog was up; nothing of the viewer is left to change.
    if (m_bClosed) return;
    if (!circle) {
        // Cancelled, or never shown: as before, and nobody is told.
        m_state.mode = mode;
        return;
    }
    SetCircle(circle->centerRow, circle->centerCol, circle->radius, circle->radiusV);
    m_alignInfo.nCenterRow = m_nCenterRow;
    m_alignInfo.nCenterCol = m_nCenterCol;
    m_alignInfo.nRadius = m_nRadius;
    m_alignInfo.nRadiusV = m_nRadiusV;
    m_state.viewsInit = false;
    m_state.mapReady = false;
    m_bNewFrame = true;
    m_state.mode = Mode::kM1;
    m_state.scaleX = 1.0f;
    m_state.scaleY = 1.0f;
    // Last, since the host may destroy the viewer in its callback.
    if (m_pHost) m_pHost->Notify(0, FISHEYE_KIND_ALIGNINFO, sizeof(FisheyeAlignInfo), &m_alignInfo);
}

}  // namespace zub
