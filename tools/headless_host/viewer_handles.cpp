/*
 * Turns a display mode into its viewer command and supplies the deleters that the window and
 * component handles run.
 */
#include "headless_host/viewer_handles.h"

#include <resource.h>
#include <zubfisheye/headless.h>

namespace zub::host {

unsigned ModeCommand(Mode mode) {
    switch (mode) {
        case Mode::kM2: return ID_MODE_M2;
        case Mode::kM3: return ID_MODE_M3;
        case Mode::kM1: break;
    }
    return ID_MODE_M1;
}

void WindowDestroy::operator()(void* window) const { ZubHeadless_DestroyWindow(window); }

void ComponentRelease::operator()(IFishEye* fisheye) const {
    // The viewer is closed while the component is still held.
    fisheye->DestroyWnd(0);
    IFishEye_Release(fisheye);
}

}  // namespace zub::host
