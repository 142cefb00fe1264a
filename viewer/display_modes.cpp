// The mode commands and Full Screen, with exactly what each one resets.
#include "viewer_core.h"
#include "layout.h"

namespace zub {

void ViewerCore::OnModeM1() {
    m_state.mode = Mode::kM1;
    m_state.viewsInit = false;
    ResetZoomSteps(m_state.views);
    m_state.views.view1.position = kM1View1Home;
    m_state.views.view4.position = kM1View4Home;
    m_state.views.view3.position = kM1View3Home;
    InitViewsM1();
    m_state.autoPan = true;
    m_state.panoPick = false;
    m_window.InvalidateAll();
}

void ViewerCore::OnModeM2() {
    m_window.InvalidateAll();
    m_state.mode = Mode::kM2;
    m_state.viewsInit = false;
    InitViewsM2();
    m_state.autoPan = true;
    ResetZoomSteps(m_state.views);
    m_state.panoPick = false;
    m_state.activeView = View::kNone;
    m_state.hitView = View::kNone;
}

void ViewerCore::OnModeM3() {
    m_window.InvalidateAll();
    m_state.mode = Mode::kM3;
    m_state.viewsInit = false;
    if (m_pFrame && m_pPano && m_pHalfLeft && m_pHalfRight)
        SplitPanorama(m_pPano.get(), m_pHalfLeft.get(), m_pHalfRight.get(), m_nRadius);
    m_state.autoPan = false;
    m_state.activeView = View::kNone;
    m_state.hitView = View::kNone;
}

void ViewerCore::OnFullScreen() {
    m_window.InvalidateAll();
    m_window.Maximize();
}

}  // namespace zub
