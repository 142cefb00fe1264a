// The two exported functions of the component.
#include <ZubFisheye.h>
#include <zubfisheye/engine.h>

#include <atomic>
#include <new>

#include "zub_ifisheye.h"

namespace {

// Components alive; the engine's worker threads end with the last one, on
// the host's thread, so none is left when the host unloads the library.
std::atomic<int> g_components{0};

}  // namespace

extern "C" FISHEYE_EXPORT IFishEye* FISHEYE_API IFishEye_Create(void) {
    IFishEye* fisheye = new (std::nothrow) zub::ZubIFishEye();
    if (fisheye) ++g_components;
    return fisheye;
}

extern "C" FISHEYE_EXPORT bool FISHEYE_API IFishEye_Release(IFishEye* pFishEye) {
    if (!pFishEye) return false;
    delete static_cast<zub::ZubIFishEye*>(pFishEye);
    if (--g_components == 0) zub::StopEngineThreads();
    return true;
}
