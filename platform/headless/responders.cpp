/*
 * Stores the host's callbacks, each with the context pointer registered beside it, in one
 * process-wide record. Setters replace a callback and its context together, and CurrentResponders
 * hands the record out by reference.
 */
#include "responders.h"

namespace zub::platform::headless {

Responders& CurrentResponders() {
    // A function-local static is ready whenever it is asked for, even from another file's static
    // initialiser.
    static Responders responders;
    return responders;
}

}  // namespace zub::platform::headless

using zub::platform::headless::CurrentResponders;

extern "C" {

ZUB_HEADLESS_API void ZubHeadless_SetMenuResponder(ZubHeadlessMenuResponder responder, void* context) {
    CurrentResponders().menu = responder;
    CurrentResponders().menuContext = context;
}

ZUB_HEADLESS_API void ZubHeadless_SetOpenFileResponder(ZubHeadlessOpenFileResponder responder, void* context) {
    CurrentResponders().openFile = responder;
    CurrentResponders().openFileContext = context;
}

ZUB_HEADLESS_API void ZubHeadless_SetModalScript(ZubHeadlessModalScript script, void* context) {
    CurrentResponders().modalScript = script;
    CurrentResponders().modalScriptContext = context;
}
}
