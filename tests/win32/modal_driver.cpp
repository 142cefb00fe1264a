/*
 * Lets a test act on a dialog while the call that opened it is still blocking. A thread timer
 * polls every 50 ms; Tick searches the thread's windows for a visible, non-child dialog and passes
 * the first one to the action. The static pointer links the callback to its driver, so one driver
 * may exist at a time.
 */
#include "modal_driver.h"

#include <string>

namespace zub::test {

ModalDriver* ModalDriver::s_driver = nullptr;

namespace {

BOOL CALLBACK FindDialog(HWND hWnd, LPARAM found) {
    char className[16] = {};
    ::GetClassNameA(hWnd, className, sizeof className);
    if (std::string(className) == "#32770" && ::IsWindowVisible(hWnd) &&
        !(::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD)) {
        *reinterpret_cast<HWND*>(found) = hWnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

ModalDriver::ModalDriver(std::function<void(HWND)> act)
    : m_act(std::move(act)), m_timer(::SetTimer(nullptr, 0, 50, &ModalDriver::Tick)) {
    s_driver = this;
}

ModalDriver::~ModalDriver() {
    ::KillTimer(nullptr, m_timer);
    s_driver = nullptr;
}

void CALLBACK ModalDriver::Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (s_driver == nullptr || s_driver->m_acted) return;
    HWND dialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog == nullptr) return;
    // Set before the action runs, because an action that dispatches messages could let Tick in
    // again.
    s_driver->m_acted = true;
    s_driver->m_act(dialog);
}

}  // namespace zub::test
