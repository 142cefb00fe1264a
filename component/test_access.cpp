/*
 * Exported C entry points let tests reach a component's inner objects and drive a presenter
 * manager on its own. The component lookups build on each other, from component to viewer to core,
 * and from there to the state or a view window. A null at one step ends as null or false, except
 * that a null component yields the inherited state. The manager calls convert handles and
 * rectangles, then forward, and need a non-null manager.
 */
#include "test_access.h"

#include <alg_img.h>
#include <fisheye_dlg.h>
#include <host_handles.h>
#include <inherited_state.h>
#include <viewer_inside.h>
#include <zub_ddraw_manager2.h>

#include "zub_ifisheye.h"

// The downcast is unchecked, so the pointer must come from a ZubIFishEye.
extern "C" FISHEYE_EXPORT zub::CFishEyeDlg* ZubFisheyeTest_Viewer(IFishEye* pFishEye) {
    return pFishEye ? static_cast<zub::ZubIFishEye*>(pFishEye)->Viewer() : nullptr;
}

extern "C" FISHEYE_EXPORT zub::ViewerState* ZubFisheyeTest_State(IFishEye* pFishEye) {
    // Tested before the core lookup, which would turn a null component into null.
    if (!pFishEye) return &zub::InheritedStateForTests();
    zub::ViewerCore* core = ZubFisheyeTest_Core(pFishEye);
    return core ? &core->m_state : nullptr;
}

extern "C" FISHEYE_EXPORT zub::ViewerCore* ZubFisheyeTest_Core(IFishEye* pFishEye) {
    zub::CFishEyeDlg* viewer = ZubFisheyeTest_Viewer(pFishEye);
    return viewer ? &zub::ViewerInside::Core(*viewer) : nullptr;
}

extern "C" FISHEYE_EXPORT bool ZubFisheyeTest_ViewWindow(IFishEye* pFishEye, int32_t x, int32_t y,
                                                         zub::ViewWindow* window) {
    const zub::ViewerCore* core = ZubFisheyeTest_Core(pFishEye);
    const std::optional<zub::ViewWindow> at = core ? core->ViewWindowAt({x, y}) : std::nullopt;
    // The output stays untouched when there is no window to report, and a null pointer just asks
    // whether there is one.
    if (at && window) *window = *at;
    return at.has_value();
}

extern "C" FISHEYE_EXPORT void ZubFisheyeTest_ResetInheritedState() { zub::ResetInheritedState(); }

extern "C" FISHEYE_EXPORT zub::AlgImg* ZubFisheyeTest_Alignment(ZF_HWND dialog) {
    // The checked cast gives null for a dialog of another class.
    return dynamic_cast<zub::AlgImg*>(zub::platform::Dialog::FromHandle(zub::FromHost(dialog)));
}

extern "C" FISHEYE_EXPORT zub::CZubDDrawManager2* ZubFisheyeTest_CreateManager() {
    return new zub::CZubDDrawManager2();
}

extern "C" FISHEYE_EXPORT void ZubFisheyeTest_DestroyManager(zub::CZubDDrawManager2* manager) { delete manager; }

extern "C" FISHEYE_EXPORT bool ZubFisheyeTest_ManagerDraw(zub::CZubDDrawManager2* manager, ZF_HWND window,
                                                          const uint8_t* pixels, int32_t width, int32_t height,
                                                          int32_t format, const ZF_RECT* destination, bool bMode11,
                                                          int32_t* pnError) {
    // A null rectangle goes on as null, so the manager's own answer and error code reach the test.
    if (!destination)
        return manager->Draw(zub::FromHost(window), pixels, width, height, format, nullptr, bMode11, 0, pnError);
    const zub::platform::Rect rect = {destination->left, destination->top, destination->right, destination->bottom};
    return manager->Draw(zub::FromHost(window), pixels, width, height, format, &rect, bMode11, 0, pnError);
}

extern "C" FISHEYE_EXPORT bool ZubFisheyeTest_ManagerPrepare(zub::CZubDDrawManager2* manager, ZF_HWND window,
                                                             int32_t width, int32_t height, int32_t format,
                                                             int32_t* pnError) {
    return manager->Prepare(zub::FromHost(window), width, height, format, pnError);
}

extern "C" FISHEYE_EXPORT void ZubFisheyeTest_ManagerClose(zub::CZubDDrawManager2* manager) { manager->Close(); }
