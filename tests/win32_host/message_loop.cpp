/*
 * Runs the thread's message queue in real time and counts the timer messages taken from it.
 * PumpFor is PumpUntil with a condition that never holds. The counter works through a thread hook
 * that finds its object in a static pointer, so only one counter can be active at a time.
 */
#include "message_loop.h"

#include <algorithm>

namespace zub::test {

namespace {

constexpr DWORD kPollMs = 10;

void PumpPending() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    // The unsigned difference of tick counts stays right when GetTickCount wraps to 0.
    const DWORD start = ::GetTickCount();
    for (;;) {
        PumpPending();
        // Tested after pumping and before the deadline, so even a timeout of 0 handles pending
        // messages and checks once.
        if (done()) return true;
        const DWORD elapsed = ::GetTickCount() - start;
        if (elapsed >= timeoutMs) return false;
        // Short waits: `done` may also turn true by what other processes do.
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(timeoutMs - elapsed, kPollMs), QS_ALLINPUT);
    }
}

void PumpFor(DWORD milliseconds) {
    PumpUntil([] { return false; }, milliseconds);
}

TimerMessageCounter* TimerMessageCounter::s_current = nullptr;

TimerMessageCounter::TimerMessageCounter()
    : m_hook(::SetWindowsHookExA(WH_GETMESSAGE, &TimerMessageCounter::Hook, nullptr, ::GetCurrentThreadId())) {
    s_current = this;
}

TimerMessageCounter::~TimerMessageCounter() {
    if (m_hook != nullptr) ::UnhookWindowsHookEx(m_hook);
    s_current = nullptr;
}

int TimerMessageCounter::For(HWND hWnd) const {
    const auto it = m_counts.find(hWnd);
    return it == m_counts.end() ? 0 : it->second;
}

int TimerMessageCounter::Total() const {
    int total = 0;
    for (const auto& [window, count] : m_counts) total += count;
    return total;
}

LRESULT CALLBACK TimerMessageCounter::Hook(int code, WPARAM wParam, LPARAM lParam) {
    // Messages merely peeked at stay in the queue and would be counted again on removal, so only
    // PM_REMOVE counts.
    if (code == HC_ACTION && wParam == PM_REMOVE && s_current != nullptr) {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        if (msg->message == WM_TIMER) ++s_current->m_counts[msg->hwnd];
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace zub::test
