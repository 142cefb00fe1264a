/*
 * Provides the window and the host object that the component talks to. Window commands and
 * component notifications are recorded in arrival order for tests to read afterwards. The window
 * passes its own address through creation, so its static procedure can find the object.
 */
#include "test_host.h"

#include <cstring>

namespace zub::test {

namespace {

constexpr const char* kClassName = "ZubHostTestWindow";

ATOM RegisterHostClass(WNDPROC procedure) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kClassName;
    return ::RegisterClassA(&wc);
}

}  // namespace

HostWindow::HostWindow(int clientWidth, int clientHeight) : m_hWnd(nullptr) {
    // Registering the same class name twice fails, so the static runs this once however many
    // windows are made.
    static const ATOM atom = RegisterHostClass(&HostWindow::Procedure);
    if (atom == 0) return;
    constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT frame{0, 0, clientWidth, clientHeight};
    ::AdjustWindowRectEx(&frame, kStyle, FALSE, WS_EX_TOPMOST);
    // AdjustWindowRectEx moves left and top below zero, so the outer size is a difference and not
    // just right and bottom.
    m_hWnd = ::CreateWindowExA(WS_EX_TOPMOST, kClassName, "Host", kStyle, 0, 0, frame.right - frame.left,
                               frame.bottom - frame.top, nullptr, nullptr, ::GetModuleHandleA(nullptr), this);
    if (m_hWnd == nullptr) return;
    ::ShowWindow(m_hWnd, SW_SHOW);
    ::SetForegroundWindow(m_hWnd);
    ::UpdateWindow(m_hWnd);
}

HostWindow::~HostWindow() {
    if (m_hWnd != nullptr) ::DestroyWindow(m_hWnd);
}

LRESULT CALLBACK HostWindow::Procedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The creation parameter arrives here. Messages sent before it find a null pointer and go to
    // the default procedure.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<HostWindow*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (self != nullptr && message == WM_COMMAND) {
        // Both vectors grow together, so the same index gives wParam and lParam of one command.
        self->m_commands.push_back(wParam);
        self->m_sources.push_back(lParam);
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

TestHost::TestHost(HWND target) : m_target(target), m_menu(::CreatePopupMenu()) {
    ::AppendMenuA(m_menu, MF_STRING, kHostEntryId, kHostEntryLabel);
}

// The host keeps ownership of the menu it hands out, so the component must not destroy it.
TestHost::~TestHost() { ::DestroyMenu(m_menu); }

ZF_HMENU FISHEYE_HOSTCALL TestHost::GetContextMenu(bool, ZF_HWND* phTarget) {
    ++menuRequests;
    *phTarget = m_target;
    return m_menu;
}

int32_t FISHEYE_HOSTCALL TestHost::Notify(int32_t nReserved, int32_t nKind, int32_t nLength,
                                          const FisheyeAlignInfo* pInfo) {
    Notification n{nReserved, nKind, nLength, {}};
    // Copied because the record may not outlive the call; a null pointer leaves the bytes zero. A
    // non-null one must point to a whole record, since the size copied does not depend on nLength.
    if (pInfo != nullptr) std::memcpy(n.bytes, pInfo, sizeof n.bytes);
    notifications.push_back(n);
    return 0;
}

FisheyeAlignInfo TestHost::Notification::Info() const {
    FisheyeAlignInfo info;
    // Copying out of the byte array avoids reading it through a pointer of another type.
    std::memcpy(&info, bytes, sizeof info);
    return info;
}

}  // namespace zub::test
