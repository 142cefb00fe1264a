/*
 * Zeroes the four views' zoom steps, leaving their positions and drags alone.
 */
#include "viewer_state.h"

#include <initializer_list>

namespace zub {

void ResetZoomSteps(ViewStates& views) {
    for (ViewState* view : {&views.view6, &views.view1, &views.view3, &views.view4}) view->zoom = 0;
}

}  // namespace zub
