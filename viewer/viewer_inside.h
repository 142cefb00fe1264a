// What the behaviour tests reach of a viewer window's inside.
#ifndef ZUB_VIEWER_VIEWER_INSIDE_H
#define ZUB_VIEWER_VIEWER_INSIDE_H

#include "fisheye_dlg.h"

namespace zub {

// Static functions give tests a dialog's own members: the core and the OK button come as mutable
// references, so changes act on the dialog itself, and references stay valid only while it lives.
struct ViewerInside {
    static ViewerCore& Core(CFishEyeDlg& v) { return v.m_core; }
    static platform::Hmodule DisplayLibrary(const CFishEyeDlg& v) { return v.m_hDisplayLib; }
    static platform::Hdrawdib DrawDib(const CFishEyeDlg& v) { return v.m_hDrawDib; }
    static const CZubDDrawManager2& Presenter(const CFishEyeDlg& v) { return v.m_ddraw; }
    static IFishEyeHost* Host(const CFishEyeDlg& v) { return v.m_pHost; }
    static platform::Control& OkButton(CFishEyeDlg& v) { return v.m_btnOK; }
};

}  // namespace zub

#endif
