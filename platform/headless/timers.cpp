/*
 * Keeps the timers of all windows in one list and measures their due times against Now(). Nothing
 * fires by itself: a caller takes one due timer at a time with TakeNextDueTimer.
 */
#include "timers.h"

#include <algorithm>
#include <vector>

#include "messages.h"
#include "windows.h"

namespace zub::platform::headless {

namespace {

// The window system's shortest period.
constexpr unsigned kMinimumPeriod = 10;

struct Timer {
    Hwnd hWnd;
    uintptr_t id;
    int64_t period;
    int64_t due;
};

// In order of creation.
std::vector<Timer>& Timers() {
    static std::vector<Timer> timers;
    return timers;
}

}  // namespace

uintptr_t StartTimer(Hwnd hWnd, uintptr_t id, unsigned milliseconds) {
    if (id == 0 || !LookUpWindow(hWnd)) return 0;
    // Shorter requests are raised, so a period of 0 becomes 10 and each tick moves the due time
    // forward.
    const int64_t period = std::max(milliseconds, kMinimumPeriod);
    for (Timer& t : Timers()) {
        if (t.hWnd == hWnd && t.id == id) {
            t.period = period;
            t.due = Now() + period;
            return id;
        }
    }
    Timers().push_back({hWnd, id, period, Now() + period});
    return id;
}

bool StopTimer(Hwnd hWnd, uintptr_t id) {
    return std::erase_if(Timers(), [&](const Timer& t) { return t.hWnd == hWnd && t.id == id; }) > 0;
}

void DropTimers(Hwnd hWnd) {
    std::erase_if(Timers(), [hWnd](const Timer& t) { return t.hWnd == hWnd; });
}

int CountTimers() { return static_cast<int>(Timers().size()); }

std::optional<DueTimer> TakeNextDueTimer(int64_t until) {
    Timer* next = nullptr;
    for (Timer& t : Timers()) {
        // The strict comparison lets the timer created first win a tie.
        if (t.due <= until && (!next || t.due < next->due)) next = &t;
    }
    if (!next) return std::nullopt;
    const DueTimer due{next->hWnd, next->id, next->due};
    // Counts from the old due time, not from Now(), so late callers still get each tick: period
    // 10, due at 20, asked until 45 yields 20, 30 and 40.
    next->due += next->period;
    return due;
}

}  // namespace zub::platform::headless
