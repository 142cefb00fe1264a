// Dialog and Control on the headless backend: windows from the module's
// templates, the dialog manager's default processing and the modal loop.
#include "dialog_backend.h"

#include <algorithm>
#include <vector>

#include "messages.h"
#include "pointer.h"
#include "responders.h"
#include "templates.h"
#include "timers.h"
#include "window_styles.h"
#include "windows.h"

namespace zub::platform {

using namespace headless;

namespace {

// Non-client area of a popup with caption and modal frame: a 3-pixel frame on
// every side and a 19-pixel caption bar, as the Win32 build's window manager
// draws them at 96 dpi. Windows without caption have no border.
constexpr Frame kCaptionedFrame{3, 22, 3, 3};

// The state of one running modal loop; EndDialog writes into it.
struct ModalRun {
    const Dialog* dialog;
    bool ended = false;
    intptr_t result = 0;
};

std::vector<ModalRun*>& ModalRuns() {
    static std::vector<ModalRun*> runs;
    return runs;
}

class ModalRunScope {
public:
    explicit ModalRunScope(ModalRun& run) : m_run(run) { ModalRuns().push_back(&run); }
    ~ModalRunScope() { std::erase(ModalRuns(), &m_run); }
    ModalRunScope(const ModalRunScope&) = delete;
    ModalRunScope& operator=(const ModalRunScope&) = delete;

private:
    ModalRun& m_run;
};

ModalRun* FindModalRun(const Dialog* dialog) {
    for (ModalRun* run : ModalRuns()) {
        if (run->dialog == dialog) return run;
    }
    return nullptr;
}

// The command a button of the dialog sends: its id with BN_CLICKED, and the
// button itself if the dialog has one with that id.
Message ButtonCommand(Hwnd dialog, int id) {
    return {kWmCommand, MakeWParam(id, kBnClicked), reinterpret_cast<intptr_t>(FindControl(dialog, id))};
}

void SendDialogCommand(Hwnd dialog, int id) {
    const Message m = ButtonCommand(dialog, id);
    SendToWindow(dialog, m.id, m.wParam, m.lParam);
}

}  // namespace

Hwnd DialogBackend::CreateFromTemplate(Dialog& dialog, Hwnd parentOrOwner) {
    if (LookUpWindow(dialog.m_hWnd)) return nullptr;
    const DialogTemplate* t = FindDialogTemplate(dialog.m_templateId);
    if (!t) return nullptr;
    const BaseUnits base = BaseUnitsOf(t->font, t->points);
    const bool child = (t->style & kWsChild) != 0;
    // A popup opens at its owner's client origin.
    Point origin{0, 0};
    if (const Window* owner = LookUpWindow(parentOrOwner); owner && !child) origin = ClientOriginOnScreen(*owner);
    const Frame frame = (t->style & kWsCaption) == kWsCaption ? kCaptionedFrame : Frame{};
    const Hwnd hWnd = CreateWindowRecord({kDialogClass, t->caption, t->style, 0, child ? parentOrOwner : nullptr,
                                          child ? nullptr : parentOrOwner, origin.x, origin.y,
                                          DialogUnitsToPixelsX(t->cx, base), DialogUnitsToPixelsY(t->cy, base), frame});
    if (!hWnd) return nullptr;
    LookUpWindow(hWnd)->dialog = &dialog;
    dialog.m_hWnd = hWnd;
    for (const ControlTemplate& c : t->controls) {
        CreateWindowRecord({kButtonClass, c.text, c.style, c.id, hWnd, nullptr, DialogUnitsToPixelsX(c.x, base),
                            DialogUnitsToPixelsY(c.y, base), DialogUnitsToPixelsX(c.cx, base),
                            DialogUnitsToPixelsY(c.cy, base), Frame{}});
    }
    dialog.OnInitDialog();
    return dialog.m_hWnd;
}

intptr_t DialogBackend::RunModal(Dialog& dialog) {
    ModalRun run{&dialog};
    const ModalRunScope scope(run);
    const Hwnd hWnd = CreateFromTemplate(dialog, dialog.m_parent ? dialog.m_parent->GetSafeHwnd() : nullptr);
    if (!hWnd) return -1;
    // A dialog ended by its initialisation is never shown.
    if (!run.ended) {
        ShowWindowRecord(hWnd, kSwShow);
        const Responders responders = CurrentResponders();
        if (responders.modalScript) responders.modalScript(responders.modalScriptContext, hWnd);
    }
    if (!run.ended && LookUpWindow(hWnd)) SendDialogCommand(hWnd, kIdCancel);
    const intptr_t result = run.ended ? run.result : kIdCancel;
    DestroyWindowTree(hWnd);
    return result;
}

Dialog::~Dialog() {
    if (m_hWnd) DestroyWindowTree(m_hWnd);
}

Dialog* Dialog::FromHandle(Hwnd hWnd) {
    const Window* window = LookUpWindow(hWnd);
    return window ? window->dialog : nullptr;
}

bool Dialog::Create(Hwnd parent) { return DialogBackend::CreateFromTemplate(*this, parent) != nullptr; }

intptr_t Dialog::DoModal() { return DialogBackend::RunModal(*this); }

// As the window system does it, also for a dialog that is not modal: the
// window is hidden, not destroyed.
void Dialog::EndDialog(intptr_t result) {
    if (!LookUpWindow(m_hWnd)) return;
    if (ModalRun* run = FindModalRun(this)) {
        run->ended = true;
        run->result = result;
    }
    ShowWindowRecord(m_hWnd, kSwHide);
}

bool Dialog::DestroyWindow() { return DestroyWindowTree(m_hWnd); }

bool Dialog::ShowWindow(int command) { return ShowWindowRecord(m_hWnd, command); }

void Dialog::MoveWindow(int x, int y, int width, int height, bool repaint) {
    SetWindowRect(m_hWnd, x, y, width, height, repaint);
}

Rect Dialog::GetClientRect() const {
    const Window* w = LookUpWindow(m_hWnd);
    return w ? Rect{0, 0, w->clientWidth, w->clientHeight} : Rect{0, 0, 0, 0};
}

Rect Dialog::GetWindowRect() const {
    const Window* w = LookUpWindow(m_hWnd);
    return w ? Rect{w->x, w->y, w->x + w->width, w->y + w->height} : Rect{0, 0, 0, 0};
}

Rect Dialog::GetItemRect(int controlId) const {
    const Window* c = LookUpWindow(FindControl(m_hWnd, controlId));
    return c ? Rect{c->x, c->y, c->x + c->width, c->y + c->height} : Rect{0, 0, 0, 0};
}

void Dialog::CentreOverOwner() {
    const Window* self = LookUpWindow(m_hWnd);
    if (!self || !self->owner) return;
    const Window* host = LookUpWindow(self->owner);
    while (host && host->parent) host = LookUpWindow(host->parent);
    if (!host) return;
    const auto rectOf = [](const Window& w) { return Rect{w.x, w.y, w.x + w.width, w.y + w.height}; };
    const Rect at = CentredPopup(rectOf(*self), rectOf(*host), kWorkArea);
    SetWindowRect(m_hWnd, at.left, at.top, self->width, self->height, false);
}

uintptr_t Dialog::SetTimer(uintptr_t id, unsigned milliseconds) { return StartTimer(m_hWnd, id, milliseconds); }

bool Dialog::KillTimer(uintptr_t id) { return StopTimer(m_hWnd, id); }

Hwnd Dialog::GetDlgItem(int controlId) const { return FindControl(m_hWnd, controlId); }

intptr_t Dialog::SendMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    return SendToWindow(m_hWnd, message, wParam, lParam);
}

void Dialog::SetCapture() {
    if (LookUpWindow(m_hWnd)) SetCaptureWindow(m_hWnd);
}

void Dialog::ReleaseCapture() { SetCaptureWindow(nullptr); }

intptr_t Dialog::Default() {
    const Window* w = LookUpWindow(m_hWnd);
    if (!m_current || !w) return 0;
    const Message m = *m_current;
    const Hwnd self = m_hWnd;
    switch (m.id) {
        case kWmPaint: ValidateWindow(self); break;
        case kWmClose: {
            // The dialog manager posts Cancel for a close request.
            const Message cancel = ButtonCommand(self, kIdCancel);
            PostToWindow(self, cancel.id, cancel.wParam, cancel.lParam);
            break;
        }
        case kWmKeyDown:
            if (m.wParam == kVkEscape) SendDialogCommand(self, kIdCancel);
            if (m.wParam == kVkReturn) SendDialogCommand(self, kIdOk);
            break;
        case kWmSysCommand:
            if ((m.wParam & 0xFFF0) == kScClose) SendToWindow(self, kWmClose, 0, 0);
            break;
        case kWmMouseWheel:
            // A child passes the wheel on to its parent.
            if (w->parent) return SendToWindow(w->parent, m.id, m.wParam, m.lParam);
            break;
        default: break;
    }
    return 0;
}

bool Control::ShowWindow(int command) { return ShowWindowRecord(m_hWnd, command); }

bool Control::IsWindowVisible() const {
    const Window* w = LookUpWindow(m_hWnd);
    return w && IsShownOnScreen(*w);
}

}  // namespace zub::platform
