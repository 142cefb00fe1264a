// The mode commands and Full Screen, with exactly what each one resets.
#include <platform/graphics.h>

#include "fisheye_dlg.h"
#include "module_state.h"

namespace zub {

using namespace platform;

namespace {

void ResetZoomSteps() { g_nZoom6 = g_nZoom4 = g_nZoom1 = g_nZoom3 = 0; }

}  // namespace

void CFishEyeDlg::SetMode(bool m1, bool m2, bool m3) {
    m_bModeM1 = m1;
    m_bModeM2 = m2;
    m_bModeM3 = m3;
}

void CFishEyeDlg::OnModeM1() {
    SetMode(true, false, false);
    g_bViewsInit = false;
    ResetZoomSteps();
    g_nView1X = 250;
    g_nView1Y = 540;
    g_nView4X = 400;
    g_nView4Y = 540;
    g_nView3X = 570;
    g_nView3Y = 540;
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
