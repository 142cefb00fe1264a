#include "engine_threads.h"

#include <cstdlib>
#include <string>

namespace zub::gst {
namespace {

constexpr const char* kVariable = "ZUBFISHEYE_THREADS";

struct EngineThreadState {
    bool started = false;
    int requested = 0;  // the count this plugin put in the environment, 0 for none
};

EngineThreadState& State() {
    static EngineThreadState state;
    return state;
}

}  // namespace

bool RequestEngineThreads(int count) {
    EngineThreadState& state = State();
    if (count == 0 || count == state.requested) return true;
    if (state.started) return false;
    // The variable is changed only before the component's engine reads it.
    setenv(kVariable, std::to_string(count).c_str(), 1);
    state.requested = count;
    return true;
}

void NoteEngineStarted() { State().started = true; }

}  // namespace zub::gst
