// Dialog windows built from the module's templates, with message tables that
// bind messages and commands to On... handlers.
//
// A derived dialog overrides WindowProc to run its table:
//
//     static constexpr MessageEntry<CMyDlg> kTable[] = {
//         OnMessage(kWmPaint, &CMyDlg::OnPaint),
//         OnCommand(32811, &CMyDlg::OnModeM1),
//     };
//     intptr_t WindowProc(const Message& m) override { return Dispatch(*this, kTable, m); }
//
// A message handler returns the message's result and passes the message on by
// calling Default(); a message that no entry takes gets Default() as well.
// Commands IDOK and IDCANCEL that the table does not take run OnOK and
// OnCancel, whose defaults end the dialog.
#ifndef ZUB_PLATFORM_DIALOG_H
#define ZUB_PLATFORM_DIALOG_H

#include <platform/types.h>

#include <cstddef>
#include <cstdint>

namespace zub::platform {

struct Message {
    unsigned id;
    uintptr_t wParam;
    intptr_t lParam;
};

template <class T>
struct MessageEntry {
    unsigned message;
    unsigned commandId;                        // for kWmCommand entries
    intptr_t (T::*handler)(const Message&);    // message entries
    void (T::*command)();                      // command entries; null: taken, no effect
};

template <class T>
constexpr MessageEntry<T> OnMessage(unsigned message, intptr_t (T::*handler)(const Message&)) {
    return {message, 0, handler, nullptr};
}
template <class T>
constexpr MessageEntry<T> OnCommand(unsigned id, void (T::*command)()) {
    return {kWmCommand, id, nullptr, command};
}
// A command the window takes and does nothing with (it is not passed on).
template <class T>
constexpr MessageEntry<T> IgnoreCommand(unsigned id) {
    return {kWmCommand, id, nullptr, nullptr};
}

class Dialog {
public:
    Dialog(int templateId, Dialog* parent);
    virtual ~Dialog();  // destroys the window if it still exists
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Creates the window from the template as a child of `parent` and runs
    // OnInitDialog before returning. False when no window was made.
    bool Create(Hwnd parent);
    // Runs the dialog modally, owned by the parent dialog's window; returns the
    // value given to EndDialog, or -1 when the window could not be made.
    intptr_t DoModal();
    void EndDialog(intptr_t result);
    bool DestroyWindow();
    // Deletes this dialog, made with new, once none of its handlers runs: at
    // once when none does, otherwise when the outermost one returns. A handler
    // that runs a modal loop may so see its object torn down inside the loop
    // and still return through it safely.
    void DeleteWhenIdle();
    Hwnd GetSafeHwnd() const { return m_hWnd; }
    // The dialog object of a window this framework made, or null.
    static Dialog* FromHandle(Hwnd hWnd);
    int TemplateId() const { return m_templateId; }

    // Services on this dialog's own window.
    bool ShowWindow(int command);
    void MoveWindow(int x, int y, int width, int height, bool repaint);
    Rect GetClientRect() const;
    // The window rectangle in the coordinates MoveWindow takes: the parent's
    // client area for a child, the screen for a popup.
    Rect GetWindowRect() const;
    // A control's window rectangle in this dialog's client coordinates.
    Rect GetItemRect(int controlId) const;
    // Moves a popup dialog to stand centred over the top-level window of its
    // owner, inside the work area of the screen that window is on.
    void CentreOverOwner();
    // Starts or restarts a timer; returns its identifier, 0 on failure.
    uintptr_t SetTimer(uintptr_t id, unsigned milliseconds);
    bool KillTimer(uintptr_t id);
    Hwnd GetDlgItem(int controlId) const;
    intptr_t SendMessage(unsigned message, uintptr_t wParam, intptr_t lParam);
    // Captures the pointer so that moves and the release reach this window.
    void SetCapture();
    void ReleaseCapture();

    // Entry point of the backend: every message of the window comes here.
    intptr_t Deliver(const Message& message);

protected:
    virtual void DoDataExchange() {}
    virtual bool OnInitDialog();  // runs DoDataExchange; returns true
    virtual void OnOK();          // ends the dialog with IDOK
    virtual void OnCancel();      // ends the dialog with IDCANCEL
    // The message table of the derived class; the default passes everything on.
    virtual intptr_t WindowProc(const Message& message);
    // Default processing of the message being handled.
    intptr_t Default();

    // Runs the first entry of `table` that matches `m`; otherwise the dialog's
    // own routing of IDOK and IDCANCEL, otherwise Default().
    template <class T, std::size_t N>
    static intptr_t Dispatch(T& self, const MessageEntry<T> (&table)[N], const Message& m) {
        for (const MessageEntry<T>& entry : table) {
            if (entry.message != m.id) continue;
            if (m.id == kWmCommand) {
                if (entry.commandId != LowWord(m.wParam)) continue;
                if (entry.command) (self.*entry.command)();
                return 0;
            }
            return (self.*entry.handler)(m);
        }
        return self.Dialog::WindowProc(m);
    }

private:
    friend struct DialogBackend;  // the backend sets m_hWnd and runs the modal loop

    int m_templateId;
    Dialog* m_parent;
    Hwnd m_hWnd = nullptr;
    const Message* m_current = nullptr;
    int m_delivering = 0;  // messages of this dialog being handled
    bool m_deleteWhenIdle = false;
};

// Where a popup of window rectangle `popup` stands centred over `owner`: in
// the middle of the work area instead when the owner lies wholly outside it,
// and moved into the work area as far as it fits (its top-left corner kept
// inside when it is larger).
Rect CentredPopup(const Rect& popup, const Rect& owner, const Rect& workArea);

// A child control of a dialog, bound with Dialog::GetDlgItem.
class Control {
public:
    void Attach(Hwnd hWnd) { m_hWnd = hWnd; }
    Hwnd GetSafeHwnd() const { return m_hWnd; }
    bool ShowWindow(int command);
    bool IsWindowVisible() const;

private:
    Hwnd m_hWnd = nullptr;
};

}  // namespace zub::platform

#endif
