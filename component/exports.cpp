// The two exported functions of the component.
#include <ZubFisheye.h>

#include <new>

#include "zub_ifisheye.h"

extern "C" FISHEYE_EXPORT IFishEye* FISHEYE_API IFishEye_Create(void) { return new (std::nothrow) zub::ZubIFishEye(); }

extern "C" FISHEYE_EXPORT bool FISHEYE_API IFishEye_Release(IFishEye* pFishEye) {
    if (!pFishEye) return false;
    delete static_cast<zub::ZubIFishEye*>(pFishEye);
    return true;
}
