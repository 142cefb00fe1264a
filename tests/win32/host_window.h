// A visible top-level window for the dialogs under test, and a message pump
// that never waits longer than it is told.
#ifndef ZUB_TESTS_WIN32_HOST_WINDOW_H
#define ZUB_TESTS_WIN32_HOST_WINDOW_H

#include <gtest/gtest.h>
#include <platform/types.h>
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

// A dialog of the given kind shown in a host window, its first messages served.
template <class Probe>
class ShownDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dialog.Create(host.Get()));
        dialog.ShowWindow(platform::kSwShow);
        PumpPending();
    }

    HostWindow host;
    Probe dialog;
};

}  // namespace zub::test

#endif
