/* A Linux host that sets the component's engine threads through the
 * installed header, linked as pkg-config says, and finds the same functions
 * by dlsym on the component's handle. */
#include <ZubFisheye.h>
#include <dlfcn.h>
#include <stddef.h>
#include <zubfisheye/threads.h>

#include "host_check.h"
#include "host_window.h"

enum { kWidth = 640, kHeight = 480 };

int main(void) {
    static uint8_t frame[kWidth * kHeight * 3];
    for (size_t i = 0; i < sizeof frame; ++i) frame[i] = (uint8_t)(i * 7);

    ZubFisheye_SetEngineThreads(3);
    Check(ZubFisheye_GetEngineThreads() == 3, "the count set is the count in force");
    ZubFisheye_SetEngineThreads(ZUBFISHEYE_MAX_ENGINE_THREADS + 1);
    Check(ZubFisheye_GetEngineThreads() == ZUBFISHEYE_MAX_ENGINE_THREADS, "a count above the maximum is held to it");

    void* component = dlopen("libZubFisheye.so.1", RTLD_NOW | RTLD_NOLOAD);
    Check(component != NULL, "the component is loaded");
    if (component) {
        /* Through an object pointer, as POSIX has dlsym's result taken. */
        void (*set)(int) = NULL;
        int (*get)(void) = NULL;
        *(void**)&set = dlsym(component, "ZubFisheye_SetEngineThreads");
        *(void**)&get = dlsym(component, "ZubFisheye_GetEngineThreads");
        Check(set == ZubFisheye_SetEngineThreads && get == ZubFisheye_GetEngineThreads,
              "dlsym finds the functions on the component's handle");
        dlclose(component);
    }

    /* The viewer's frames run at the count set. */
    ZubFisheye_SetEngineThreads(2);
    ZF_HWND parent = HostWindowCreate(kWidth, kHeight);
    IFishEye* fisheye = IFishEye_Create();
    ZF_HWND viewer = fisheye && parent ? fisheye->lpVtbl->CreateWnd(fisheye, 0, parent) : NULL;
    Check(viewer != NULL, "a viewer window");
    for (int i = 0; viewer && i < 3; ++i) {
        fisheye->lpVtbl->InputFrame(fisheye, 0, frame, kWidth, kHeight, FISHEYE_FORMAT_BGR24);
        HostWindowRunTick(viewer);
    }
    Check(ZubFisheye_GetEngineThreads() == 2, "the count stays while frames run");
    if (fisheye) fisheye->lpVtbl->DestroyWnd(fisheye, 0);
    Check(IFishEye_Release(fisheye), "IFishEye_Release is true");
    HostWindowDestroy(parent);
    ZubFisheye_SetEngineThreads(0);
    Check(ZubFisheye_GetEngineThreads() >= 1, "0 gives a default count");
    return CheckResult("threads host");
}
