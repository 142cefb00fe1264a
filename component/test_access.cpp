#include "test_access.h"

#include <zubfisheye/engine.h>

#include <cstring>
#include <vector>

#include "../display/zub_ddraw_manager2.h"
#include "../viewer/module_state.h"
#include "zub_ifisheye.h"

extern "C" FISHEYE_EXPORT zub::CFishEyeDlg* ZubFisheyeTest_Viewer(IFishEye* pFishEye) {
    return pFishEye ? static_cast<zub::ZubIFishEye*>(pFishEye)->Viewer() : nullptr;
}

namespace {

using namespace zub;

struct Variable {
    const char* name;
    void* address;
    std::size_t size;
};

#define ZUB_VARIABLE(v) \
    { #v, &v, sizeof(v) }
const Variable kVariables[] = {
    ZUB_VARIABLE(g_fScaleX),         ZUB_VARIABLE(g_fScaleY),         ZUB_VARIABLE(g_nInitCx),
    ZUB_VARIABLE(g_nInitCy),         ZUB_VARIABLE(g_nCurX),           ZUB_VARIABLE(g_nCurY),
    ZUB_VARIABLE(g_nAutoPanX),       ZUB_VARIABLE(g_nAutoPanY),       ZUB_VARIABLE(g_nView1X),
    ZUB_VARIABLE(g_nView1Y),         ZUB_VARIABLE(g_nView4X),         ZUB_VARIABLE(g_nView4Y),
    ZUB_VARIABLE(g_nView3X),         ZUB_VARIABLE(g_nView3Y),         ZUB_VARIABLE(g_nZoom6),
    ZUB_VARIABLE(g_nZoom4),          ZUB_VARIABLE(g_nZoom1),          ZUB_VARIABLE(g_nZoom3),
    ZUB_VARIABLE(g_bAutoPan),        ZUB_VARIABLE(g_bRebuildMap),     ZUB_VARIABLE(g_bMapReady),
    ZUB_VARIABLE(g_bViewsInit),      ZUB_VARIABLE(g_bFirstTickDone),  ZUB_VARIABLE(g_bPanoPick),
    ZUB_VARIABLE(g_nHitView),        ZUB_VARIABLE(g_nActiveView),     ZUB_VARIABLE(g_nPanTimer),
    ZUB_VARIABLE(g_nSavedCenterRow), ZUB_VARIABLE(g_nSavedCenterCol), ZUB_VARIABLE(g_nSavedRadius),
    ZUB_VARIABLE(g_prcDraw),         ZUB_VARIABLE(g_nDownX),          ZUB_VARIABLE(g_nDownY),
    ZUB_VARIABLE(g_nLastX),          ZUB_VARIABLE(g_nLastY),          ZUB_VARIABLE(g_bLButtonDown),
    ZUB_VARIABLE(g_bDragging),       ZUB_VARIABLE(g_nPickX),          ZUB_VARIABLE(g_nPickY),
    ZUB_VARIABLE(g_nOffsetX),        ZUB_VARIABLE(g_nOffsetY),        ZUB_VARIABLE(g_nDrag1X),
    ZUB_VARIABLE(g_nDrag1Y),         ZUB_VARIABLE(g_nDrag3X),         ZUB_VARIABLE(g_nDrag3Y),
    ZUB_VARIABLE(g_nDrag4X),         ZUB_VARIABLE(g_nDrag4Y),         ZUB_VARIABLE(g_nDrag6X),
    ZUB_VARIABLE(g_nDrag6Y),         ZUB_VARIABLE(g_nAlgRadius),      ZUB_VARIABLE(g_nAlgOffsetX),
    ZUB_VARIABLE(g_nAlgOffsetY),     ZUB_VARIABLE(g_bAlgDragging),    ZUB_VARIABLE(g_bAlgMove),
    ZUB_VARIABLE(g_bAlgSizeH),       ZUB_VARIABLE(g_bAlgSizeV),       ZUB_VARIABLE(g_nAlgLastX),
    ZUB_VARIABLE(g_nAlgLastY),       ZUB_VARIABLE(g_fAlgScale),
};
#undef ZUB_VARIABLE

// The values at load, taken before anything has run.
const std::vector<std::vector<uint8_t>> kLoadValues = [] {
    std::vector<std::vector<uint8_t>> values;
    for (const Variable& v : kVariables) {
        const auto* bytes = static_cast<const uint8_t*>(v.address);
        values.emplace_back(bytes, bytes + v.size);
    }
    return values;
}();

}  // namespace

extern "C" FISHEYE_EXPORT void* ZubFisheyeTest_Global(const char* name) {
    if (!name) return nullptr;
    for (const Variable& v : kVariables)
        if (std::strcmp(v.name, name) == 0) return v.address;
    return nullptr;
}

extern "C" FISHEYE_EXPORT void ZubFisheyeTest_RestoreModuleState() {
    for (std::size_t i = 0; i < std::size(kVariables); ++i)
        std::memcpy(kVariables[i].address, kLoadValues[i].data(), kVariables[i].size);
}

extern "C" FISHEYE_EXPORT void ZubFisheyeTest_SetEngineThreads(int count) { zub::SetEngineThreads(count); }

extern "C" FISHEYE_EXPORT zub::CZubDDrawManager2* ZubFisheyeTest_CreateManager() {
    return new zub::CZubDDrawManager2();
}

extern "C" FISHEYE_EXPORT void ZubFisheyeTest_DestroyManager(zub::CZubDDrawManager2* manager) { delete manager; }

extern "C" FISHEYE_EXPORT bool ZubFisheyeTest_ManagerDraw(zub::CZubDDrawManager2* manager, ZF_HWND window,
                                                          const uint8_t* pixels, int32_t width, int32_t height,
                                                          int32_t format, const ZF_RECT* destination, bool bMode11,
                                                          int32_t* pnError) {
    return manager->Draw(window, pixels, width, height, format, destination, bMode11, 0, pnError);
}

extern "C" FISHEYE_EXPORT bool ZubFisheyeTest_ManagerPrepare(zub::CZubDDrawManager2* manager, ZF_HWND window,
                                                             int32_t width, int32_t height, int32_t format,
                                                             int32_t* pnError) {
    return manager->Prepare(window, width, height, format, pnError);
}

extern "C" FISHEYE_EXPORT void ZubFisheyeTest_ManagerClose(zub::CZubDDrawManager2* manager) { manager->Close(); }
