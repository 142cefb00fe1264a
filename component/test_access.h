// What the behaviour tests of the headless build may read and change of the
// component's inner state. Only in a headless build with the test hooks.
#ifndef ZUB_COMPONENT_TEST_ACCESS_H
#define ZUB_COMPONENT_TEST_ACCESS_H

#include <ZubFisheye.h>

namespace zub {
class AlgImg;
class CFishEyeDlg;
class CZubDDrawManager2;
class ViewerCore;
struct ViewerState;
struct ViewWindow;
}  // namespace zub

extern "C" {
// The viewer of a component, or null.
FISHEYE_EXPORT zub::CFishEyeDlg* ZubFisheyeTest_Viewer(IFishEye* pFishEye);
// The core of a component's viewer, or null.
FISHEYE_EXPORT zub::ViewerCore* ZubFisheyeTest_Core(IFishEye* pFishEye);
// The interaction state of a component's viewer; for a null component, the
// state the next viewer created starts from. Null for a component without viewer.
FISHEYE_EXPORT zub::ViewerState* ZubFisheyeTest_State(IFishEye* pFishEye);
// The state the next viewer starts from back to the values at load.
FISHEYE_EXPORT void ZubFisheyeTest_ResetInheritedState();
// The window the viewer cuts a view at pan position (x, y) from; false where
// its mode takes none or it has no viewer.
FISHEYE_EXPORT bool ZubFisheyeTest_ViewWindow(IFishEye* pFishEye, int32_t x, int32_t y, zub::ViewWindow* window);
// The Image Alignment dialog of a dialog window, or null.
FISHEYE_EXPORT zub::AlgImg* ZubFisheyeTest_Alignment(ZF_HWND dialog);

// A surface presenter manager of its own, to drive the display library
// directly with every argument and error code.
FISHEYE_EXPORT zub::CZubDDrawManager2* ZubFisheyeTest_CreateManager();
FISHEYE_EXPORT void ZubFisheyeTest_DestroyManager(zub::CZubDDrawManager2* manager);
FISHEYE_EXPORT bool ZubFisheyeTest_ManagerDraw(zub::CZubDDrawManager2* manager, ZF_HWND window, const uint8_t* pixels,
                                               int32_t width, int32_t height, int32_t format,
                                               const ZF_RECT* destination, bool bMode11, int32_t* pnError);
FISHEYE_EXPORT bool ZubFisheyeTest_ManagerPrepare(zub::CZubDDrawManager2* manager, ZF_HWND window, int32_t width,
                                                  int32_t height, int32_t format, int32_t* pnError);
FISHEYE_EXPORT void ZubFisheyeTest_ManagerClose(zub::CZubDDrawManager2* manager);
}

#endif
