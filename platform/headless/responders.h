// The responders a host registers to play the user in the modal services.
#ifndef ZUB_PLATFORM_HEADLESS_RESPONDERS_H
#define ZUB_PLATFORM_HEADLESS_RESPONDERS_H

#include <zubfisheye/headless.h>

namespace zub::platform::headless {

struct Responders {
    ZubHeadlessMenuResponder menu = nullptr;
    void* menuContext = nullptr;
    ZubHeadlessOpenFileResponder openFile = nullptr;
    void* openFileContext = nullptr;
    ZubHeadlessModalScript modalScript = nullptr;
    void* modalScriptContext = nullptr;
};

Responders& CurrentResponders();

}  // namespace zub::platform::headless

#endif
