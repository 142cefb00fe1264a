// Dialog windows on USER. Each window is created from its template with a
// dialog procedure, and at WM_INITDIALOG its window procedure is replaced by
// one that hands every message to Dialog::Deliver first. Default() calls the
// original window procedure (the dialog class's, built on DefDlgProc), which
// asks the dialog procedure again; that answers FALSE to everything after
// initialisation, so the system's own processing runs and nothing re-enters
// the message table.
#include <platform/dialog.h>
#include <windows.h>

#include <exception>

#include "component_module.h"

namespace zub::platform {

// The backend's two per-window slots: GWLP_USERDATA holds the Dialog and DWLP_USER the window
// procedure that was replaced. DialogProcedure fills both at WM_INITDIALOG, and WindowProcedure
// and Default() depend on them.
struct DialogBackend {
    static Dialog* FromWindow(HWND hWnd) { return reinterpret_cast<Dialog*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA)); }

    static WNDPROC OriginalProcedure(HWND hWnd) {
        return reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, DWLP_USER));
    }

    static INT_PTR CALLBACK DialogProcedure(HWND hWnd, UINT message, WPARAM, LPARAM lParam) {
        // Messages sent before WM_INITDIALOG, such as WM_SETFONT, also end here: no Dialog is
        // attached yet, and only WM_INITDIALOG carries its pointer in lParam.
        if (message != WM_INITDIALOG) return FALSE;
        Dialog* dialog = reinterpret_cast<Dialog*>(lParam);
        // Set before OnInitDialog runs, which may already use the window; Create also judges its
        // success by this field.
        dialog->m_hWnd = hWnd;
        ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(dialog));
        // The Dialog pointer is stored before this swap, so the new procedure finds its object
        // from its first message on. The call returns the procedure it replaces, which must be
        // kept for Default().
        const LONG_PTR original = ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProcedure));
        ::SetWindowLongPtrA(hWnd, DWLP_USER, original);
        // No exception may unwind into the dialog manager.
        try {
            // TRUE lets the dialog manager place the first keyboard focus; FALSE means the dialog
            // has placed it itself.
            return dialog->OnInitDialog() ? TRUE : FALSE;
        } catch (const std::exception&) {
            return FALSE;
        }
    }

    static LRESULT CALLBACK WindowProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
        Dialog* dialog = FromWindow(hWnd);
        // The slot is null once WM_NCDESTROY has passed, so a later message goes straight to the
        // original procedure.
        if (dialog == nullptr) return ::CallWindowProcA(OriginalProcedure(hWnd), hWnd, message, wParam, lParam);
        // Deliver forgets the window at WM_NCDESTROY and may delete the dialog.
        const LRESULT result = dialog->Deliver(Message{message, wParam, lParam});
        // Only hWnd is used here, because the dialog may no longer exist.
        if (message == WM_NCDESTROY) ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, 0);
        return result;
    }
};

Dialog::~Dialog() {
    // DestroyWindow sends WM_DESTROY and WM_NCDESTROY before it returns, so Deliver still runs on
    // this object, after any derived part of it has been destroyed.
    if (m_hWnd != nullptr) ::DestroyWindow(m_hWnd);
}

Dialog* Dialog::FromHandle(Hwnd hWnd) {
    // Only windows that run this framework's procedure carry a dialog object.
    const LONG_PTR procedure = reinterpret_cast<LONG_PTR>(&DialogBackend::WindowProcedure);
    // The user data of a foreign window can hold anything, so the procedure is compared before
    // that value is taken for a Dialog pointer.
    if (!::IsWindow(hWnd) || ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC) != procedure) return nullptr;
    return DialogBackend::FromWindow(hWnd);
}

bool Dialog::Create(Hwnd parent) {
    ::CreateDialogParamA(win32::ComponentModule(), MAKEINTRESOURCEA(m_templateId), parent,
                         &DialogBackend::DialogProcedure, reinterpret_cast<LPARAM>(this));
    // DialogProcedure sets m_hWnd during the call above, so a null handle means that WM_INITDIALOG
    // was never reached.
    return m_hWnd != nullptr;
}

intptr_t Dialog::DoModal() {
    const HWND owner = m_parent != nullptr ? m_parent->m_hWnd : nullptr;
    // Runs its own message loop and returns only when the dialog ends, with the value given to
    // EndDialog, or -1 if the dialog could not be created.
    return ::DialogBoxParamA(win32::ComponentModule(), MAKEINTRESOURCEA(m_templateId), owner,
                             &DialogBackend::DialogProcedure, reinterpret_cast<LPARAM>(this));
}

void Dialog::EndDialog(intptr_t result) { ::EndDialog(m_hWnd, result); }

bool Dialog::DestroyWindow() { return ::DestroyWindow(m_hWnd) != FALSE; }

// The result tells whether the window was visible before the call, not whether the call succeeded.
bool Dialog::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command) != FALSE; }

void Dialog::MoveWindow(int x, int y, int width, int height, bool repaint) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint ? TRUE : FALSE);
}

Rect Dialog::GetClientRect() const {
    RECT rect{};
    ::GetClientRect(m_hWnd, &rect);
    return rect;
}

Rect Dialog::GetWindowRect() const {
    RECT rect{};
    ::GetWindowRect(m_hWnd, &rect);
    // A child is placed in its parent's client coordinates, the ones MoveWindow takes. With the
    // parent's client origin at screen (100, 200), a child at screen (110, 220) gives (10, 20).
    if ((::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_CHILD) != 0)
        ::MapWindowPoints(HWND_DESKTOP, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

Rect Dialog::GetItemRect(int controlId) const {
    RECT rect{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, controlId), &rect);
    ::MapWindowPoints(HWND_DESKTOP, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void Dialog::CentreOverOwner() {
    // A window without an owner stays where it was created.
    const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (owner == nullptr) return;
    RECT popup{}, host{};
    MONITORINFO monitor{};
    // GetMonitorInfoA fails unless the size is filled in first.
    monitor.cbSize = sizeof monitor;
    // The owner may be a child inside a host's window, so the popup is centred over the top-level
    // window that contains it.
    if (!::GetWindowRect(m_hWnd, &popup) || !::GetWindowRect(::GetAncestor(owner, GA_ROOT), &host) ||
        !::GetMonitorInfoA(::MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT at = CentredPopup(popup, host, monitor.rcWork);
    ::SetWindowPos(m_hWnd, nullptr, at.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

uintptr_t Dialog::SetTimer(uintptr_t id, unsigned milliseconds) {
    // A 0 reports failure, so a timer id must not be 0 itself.
    return ::SetTimer(m_hWnd, id, milliseconds, nullptr) != 0 ? id : 0;
}

bool Dialog::KillTimer(uintptr_t id) { return ::KillTimer(m_hWnd, id) != FALSE; }

Hwnd Dialog::GetDlgItem(int controlId) const { return ::GetDlgItem(m_hWnd, controlId); }

intptr_t Dialog::SendMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

void Dialog::SetCapture() { ::SetCapture(m_hWnd); }

void Dialog::ReleaseCapture() {
    // Another window may have taken the capture since; it must not lose it here.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

intptr_t Dialog::Default() {
    // Without a message in m_current or a window there is nothing to pass on.
    if (m_current == nullptr || m_hWnd == nullptr) return 0;
    return ::CallWindowProcA(DialogBackend::OriginalProcedure(m_hWnd), m_hWnd, m_current->id, m_current->wParam,
                             m_current->lParam);
}

bool Control::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command) != FALSE; }

bool Control::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd) != FALSE; }

}  // namespace zub::platform
