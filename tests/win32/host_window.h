// A visible top-level window for the dialogs under test, and a message pump
// that never waits longer than it is told.
#ifndef ZUB_TESTS_WIN32_HOST_WINDOW_H
#define ZUB_TESTS_WIN32_HOST_WINDOW_H

#include <windows.h>

#include <functional>

namespace zub::test {

class HostWindow {
public:
    HostWindow();
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    HWND Get() const { return m_hWnd; }

private:
    HWND m_hWnd;
};

// Dispatches this thread's messages until `done` holds or `timeoutMs` has
// passed; returns whether `done` held.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);
// Dispatches what is queued now, without waiting.
void PumpPending();

}  // namespace zub::test

#endif
