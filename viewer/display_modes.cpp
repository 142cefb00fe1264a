// The mode commands and Full Screen, with exactly what each one resets.
#include <platform/graphics.h>

#include "fisheye_dlg.h"
#include "layout.h"
#include "module_state.h"

namespace zub {

using namespace platform;

void CFishEyeDlg::SetMode(bool m1, bool m2, bool m3) {
    m_bModeM1 = m1;
    m_bModeM2 = m2;
    m_bModeM3 = m3;
}

void CFishEyeDlg::OnModeM1() {
    SetMode(true, false, false);
    g_bViewsInit = false;
    ResetZoomSteps();
    g_nView1X = kM1View1Home.x;
    g_nView1Y = kM1View1Home.y;
    g_nView4X = kM1View4Home.x;
    g_nView4Y = kM1View4Home.y;
    g_nView3X = kM1View3Home.x;
    g_nView3Y = kM1View3Home.y;
    InitViewsM1();
    g_bAutoPan = true;
    g_bPanoPick = false;
    InvalidateAllWindows();
}

void CFishEyeDlg::OnModeM2() {
    InvalidateAllWindows();
    SetMode(false, true, false);
    g_bViewsInit = false;
    InitViewsM2();
    g_bAutoPan = true;
    ResetZoomSteps();
    g_bPanoPick = false;
    g_nActiveView = 0;
    g_nHitView = 0;
}

void CFishEyeDlg::OnModeM3() {
    InvalidateAllWindows();
    SetMode(false, false, true);
    g_bViewsInit = false;
    if (m_pFrame && m_pPano && m_pHalfLeft && m_pHalfRight)
        SplitPanorama(m_pPano.get(), m_pHalfLeft.get(), m_pHalfRight.get(), m_nRadius);
    g_bAutoPan = false;
    g_nActiveView = 0;
    g_nHitView = 0;
}

void CFishEyeDlg::OnFullScreen() {
    InvalidateAllWindows();
    ShowWindow(kSwMaximize);
}

}  // namespace zub
