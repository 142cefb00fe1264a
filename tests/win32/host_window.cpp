/*
 * Gives the window tests a real top-level window and serves this thread's message queue. The
 * window class is registered once, when the first window is made. Constructor and destructor both
 * end by draining the queue, so creation and teardown messages are not left for later code.
 * PumpUntil alternates PumpPending with a sleep that ends on new input or when the remaining time
 * is up.
 */
#include "host_window.h"

namespace zub::test {

namespace {

const char* HostClass() {
    static const ATOM atom = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = "ZubTestHost";
        return ::RegisterClassA(&wc);
    }();
    return atom != 0 ? "ZubTestHost" : nullptr;
}

}  // namespace

HostWindow::HostWindow()
    : m_hWnd(::CreateWindowExA(0, HostClass(), "Test host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                               1000, 800, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr)) {
    PumpPending();
}

HostWindow::~HostWindow() {
    if (m_hWnd != nullptr) ::DestroyWindow(m_hWnd);
    PumpPending();
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        PumpPending();
        if (done()) return true;
        // Unsigned subtraction keeps the elapsed time right even when the tick counter wraps round
        // to zero.
        const DWORD elapsed = ::GetTickCount() - start;
        if (elapsed >= timeoutMs) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
    }
}

void PumpPending() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

}  // namespace zub::test
