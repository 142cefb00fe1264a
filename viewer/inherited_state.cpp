/*
 * InheritedState and LeaveState copy the whole state under one mutex, so neither sees the other's
 * half-done copy.
 */
#include "inherited_state.h"

#include <mutex>

namespace zub {

namespace {

std::mutex g_inheritedLock;

// Built on the first call, so no order of static initialisation matters.
ViewerState& Stored() {
    static ViewerState state;
    return state;
}

}  // namespace

ViewerState InheritedState() {
    const std::lock_guard<std::mutex> lock(g_inheritedLock);
    return Stored();
}

void LeaveState(const ViewerState& state) {
    const std::lock_guard<std::mutex> lock(g_inheritedLock);
    Stored() = state;
}

#ifdef ZUB_TEST_HOOKS
ViewerState& InheritedStateForTests() { return Stored(); }

void ResetInheritedState() { LeaveState(ViewerState{}); }
#endif

}  // namespace zub
