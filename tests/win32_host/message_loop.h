// Real time on the real window system: a message loop that runs until a
// deadline, and a count of the timer messages this thread takes from its
// queue, whichever loop takes them (ours, a popup menu's, a dialog's).
#ifndef ZUB_TESTS_WIN32_HOST_MESSAGE_LOOP_H
#define ZUB_TESTS_WIN32_HOST_MESSAGE_LOOP_H

#include <windows.h>

#include <functional>
#include <map>

namespace zub::test {

// Dispatches this thread's messages until `done` holds or `timeoutMs` has
// passed; returns whether `done` held.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);
// Dispatches messages for the given time.
void PumpFor(DWORD milliseconds);

class TimerMessageCounter {
public:
    TimerMessageCounter();
    ~TimerMessageCounter();
    TimerMessageCounter(const TimerMessageCounter&) = delete;
    TimerMessageCounter& operator=(const TimerMessageCounter&) = delete;

    bool Installed() const { return m_hook != nullptr; }
    // WM_TIMER messages removed from the queue for the window (null: thread timers).
    int For(HWND hWnd) const;
    int Total() const;
    void Reset() { m_counts.clear(); }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    static TimerMessageCounter* s_current;
    HHOOK m_hook;
    std::map<HWND, int> m_counts;
};

}  // namespace zub::test

#endif
