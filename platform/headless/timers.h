// Window timers on the virtual clock.
#ifndef ZUB_PLATFORM_HEADLESS_TIMERS_H
#define ZUB_PLATFORM_HEADLESS_TIMERS_H

#include <platform/types.h>

#include <cstdint>
#include <optional>

namespace zub::platform::headless {

// Starts the timer, or restarts the period of a running one (which keeps its
// place in the order of creation). Returns the id; 0 for id 0 or an unknown
// window.
uintptr_t StartTimer(Hwnd hWnd, uintptr_t id, unsigned milliseconds);
bool StopTimer(Hwnd hWnd, uintptr_t id);
void DropTimers(Hwnd hWnd);
int CountTimers();

struct DueTimer {
    Hwnd hWnd;
    uintptr_t id;
    int64_t due;
};
// The timer due first at or before `until` (equal times: created first); its
// next due time moves one period on.
std::optional<DueTimer> TakeNextDueTimer(int64_t until);

}  // namespace zub::platform::headless

#endif
