// The backend-neutral part of the dialog framework: message delivery and the
// dialog's own command routing.
#include <platform/dialog.h>

#include <algorithm>
#include <exception>

namespace zub::platform {

Dialog::Dialog(int templateId, Dialog* parent) : m_templateId(templateId), m_parent(parent) {}

intptr_t Dialog::Deliver(const Message& message) {
    const Message* outer = m_current;
    m_current = &message;
    ++m_delivering;
    intptr_t result = 0;
    // The window system's callers are C: no exception may unwind into them. A
    // handler that fails so (out of memory, a size beyond a container's reach)
    // leaves the message unhandled.
    try {
        result = WindowProc(message);
    } catch (const std::exception&) {
        result = 0;
    }
    m_current = outer;
    if (message.id == kWmNcDestroy) m_hWnd = nullptr;
    if (--m_delivering == 0 && m_deleteWhenIdle) delete this;
    return result;
}

void Dialog::DeleteWhenIdle() {
    if (m_delivering == 0) {
        delete this;
    } else {
        m_deleteWhenIdle = true;
    }
}

intptr_t Dialog::WindowProc(const Message& message) {
    if (message.id == kWmCommand && HighWord(message.wParam) == 0) {
        switch (LowWord(message.wParam)) {
            case kIdOk: OnOK(); return 0;
            case kIdCancel: OnCancel(); return 0;
            default: break;
        }
    }
    return Default();
}

bool Dialog::OnInitDialog() {
    DoDataExchange();
    return true;
}

void Dialog::OnOK() { EndDialog(kIdOk); }

void Dialog::OnCancel() { EndDialog(kIdCancel); }

Rect CentredPopup(const Rect& popup, const Rect& owner, const Rect& workArea) {
    const bool ownerShown = owner.left < workArea.right && owner.right > workArea.left && owner.top < workArea.bottom &&
                            owner.bottom > workArea.top;
    const Rect& around = ownerShown ? owner : workArea;
    // The rectangle's own coordinate type: LONG on Windows.
    using Coord = decltype(popup.left);
    const Coord width = popup.right - popup.left, height = popup.bottom - popup.top;
    Coord left = around.left + ((around.right - around.left) - width) / 2;
    Coord top = around.top + ((around.bottom - around.top) - height) / 2;
    left = std::max<Coord>(std::min<Coord>(left, workArea.right - width), workArea.left);
    top = std::max<Coord>(std::min<Coord>(top, workArea.bottom - height), workArea.top);
    Rect at = popup;
    at.left = left;
    at.top = top;
    at.right = left + width;
    at.bottom = top + height;
    return at;
}

}  // namespace zub::platform
