#include "messages.h"

#include <algorithm>
#include <deque>

#include "timers.h"
#include "windows.h"

namespace zub::platform::headless {

namespace {

struct PostedMessage {
    Hwnd hWnd;
    unsigned message;
    uintptr_t wParam;
    intptr_t lParam;
};

std::deque<PostedMessage>& Queue() {
    static std::deque<PostedMessage> queue;
    return queue;
}

int64_t g_now = 0;

intptr_t ControlProc(const Window& control, unsigned message) {
    if (message == kBmClick && control.windowClass == kButtonClass) {
        SendToWindow(control.parent, kWmCommand, MakeWParam(control.controlId, kBnClicked),
                     reinterpret_cast<intptr_t>(control.handle));
    }
    return 0;
}

// Each invalid window that is shown gets one WM_PAINT; a window its handler
// leaves invalid is asked again after the next message or timer. Only dialogs
// paint anything; other windows are simply validated.
void PaintPass() {
    // A paint handler may destroy other windows, so each handle is looked up again when its turn
    // comes.
    for (Hwnd hWnd : AllWindows()) {
        Window* w = LookUpWindow(hWnd);
        if (!w || !w->invalid || !IsShownOnScreen(*w)) continue;
        if (w->dialog) {
            SendToWindow(hWnd, kWmPaint, 0, 0);
        } else {
            w->invalid = false;
        }
    }
}

}  // namespace

intptr_t SendToWindow(Hwnd hWnd, unsigned message, uintptr_t wParam, intptr_t lParam) {
    const Window* w = LookUpWindow(hWnd);
    if (!w) return 0;
    if (w->dialog) {
        const intptr_t result = w->dialog->Deliver({message, wParam, lParam});
        // The dialog forgets its window at WM_NCDESTROY, and the window the
        // dialog: one that a host's own WM_NCDESTROY leaves standing reaches no
        // dialog, and never one that has gone since.
        if (message == kWmNcDestroy) {
            if (Window* still = LookUpWindow(hWnd)) still->dialog = nullptr;
        }
        return result;
    }
    if (w->callback) {
        w->callback(w->callbackContext, hWnd, message, wParam, lParam);
        return 0;
    }
    return ControlProc(*w, message);
}

bool PostToWindow(Hwnd hWnd, unsigned message, uintptr_t wParam, intptr_t lParam) {
    if (!LookUpWindow(hWnd)) return false;
    Queue().push_back({hWnd, message, wParam, lParam});
    return true;
}

void DropPostedMessages(Hwnd hWnd) {
    std::erase_if(Queue(), [hWnd](const PostedMessage& m) { return m.hWnd == hWnd; });
}

void RunPendingMessages() {
    do {
        while (!Queue().empty()) {
            // The message is copied and removed before delivery, because its handler may post or
            // drop messages and so change the queue.
            const PostedMessage m = Queue().front();
            Queue().pop_front();
            SendToWindow(m.hWnd, m.message, m.wParam, m.lParam);
        }
        // Painting waits for an empty queue. Only newly posted messages cause another round, so a
        // window that stays invalid cannot keep the loop going.
        PaintPass();
    } while (!Queue().empty());
}

void AdvanceClock(int milliseconds) {
    const int64_t until = g_now + std::max(milliseconds, 0);
    RunPendingMessages();
    while (const std::optional<DueTimer> timer = TakeNextDueTimer(until)) {
        // The clock stops at each due time: advancing by 50 from 100, a timer due at 120 sees 120,
        // and the clock ends at 150. Taking the larger value keeps an overdue timer from turning
        // it back.
        g_now = std::max(g_now, timer->due);
        SendToWindow(timer->hWnd, kWmTimer, timer->id, 0);
        RunPendingMessages();
    }
    g_now = std::max(g_now, until);
}

int64_t Now() { return g_now; }

}  // namespace zub::platform::headless
