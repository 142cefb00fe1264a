// What one viewer leaves to the next: the state of the viewer destroyed last,
// saved once as it goes, and the state every viewer created afterwards starts
// from; before the first viewer goes, the values at load. Viewers may come and
// go on several threads.
#ifndef ZUB_VIEWER_INHERITED_STATE_H
#define ZUB_VIEWER_INHERITED_STATE_H

#include "viewer_state.h"

namespace zub {

ViewerState InheritedState();
void LeaveState(const ViewerState& state);

#ifdef ZUB_TEST_HOOKS
// The stored state itself, and the values at load put back into it.
ViewerState& InheritedStateForTests();
void ResetInheritedState();
#endif

}  // namespace zub

#endif
