/*
 * Windows live in one handle table and refer to each other by handle, so code looks a record up
 * again after sending messages, whose handlers may destroy it. Creation and later moves share
 * PlaceWindow for the geometry, and NotifySize reports a new size afterwards. Destruction makes
 * two passes over the tree: first the messages, while the records still exist, then the removal of
 * the records.
 */
#include "windows.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "dialog_backend.h"
#include "handles.h"
#include "messages.h"
#include "pointer.h"
#include "timers.h"
#include "window_styles.h"

namespace zub::platform::headless {

namespace {

HandleTable<Hwnd, Window>& Registry() {
    static HandleTable<Hwnd, Window> table;
    return table;
}

// Owned windows are owned by a top-level window, never by a child.
Hwnd TopLevelOf(Hwnd hWnd) {
    // Climbs until a window has no parent; a null or unknown handle gives null, which leaves the
    // new window without an owner.
    Window* w = LookUpWindow(hWnd);
    while (w && w->parent) w = LookUpWindow(w->parent);
    return w ? w->handle : nullptr;
}

void SendDestroyMessages(Hwnd hWnd) {
    SendToWindow(hWnd, kWmDestroy, 0, 0);
    const Window* w = LookUpWindow(hWnd);
    // The handler of the message just sent may have removed the window.
    if (!w) return;
    // Works on a copy of the list, because handlers may add or remove children during the loop;
    // each child is looked up again for the same reason.
    for (Hwnd child : std::vector<Hwnd>(w->children)) {
        if (Window* c = LookUpWindow(child)) {
            // Makes DestroyWindowTree refuse this child if a handler calls it, so its records wait
            // for the second pass.
            c->destroying = true;
            SendDestroyMessages(child);
        }
    }
}

void RemoveRecords(Hwnd hWnd) {
    Window* w = LookUpWindow(hWnd);
    if (!w) return;
    // A copy again, since each nested call erases its window from this list.
    for (Hwnd child : std::vector<Hwnd>(w->children)) RemoveRecords(child);
    DropTimers(hWnd);
    DropPostedMessages(hWnd);
    ForgetCapture(hWnd);
    if (Window* parent = LookUpWindow(w->parent)) std::erase(parent->children, hWnd);
    if (w->dialog) DialogBackend::Detach(*w->dialog);
    // Comes last, because the steps above still read the record.
    Registry().Remove(hWnd);
}

// Copies row by row because the row length changes with the width, and leaves new pixels zero.
// Going from 4 x 3 to 2 x 5 keeps the first 6 bytes of rows 0 to 2, and rows 3 and 4 are black.
void ResizeClient(Window& w, int clientWidth, int clientHeight) {
    std::vector<uint8_t> pixels(static_cast<size_t>(clientWidth) * clientHeight * 3, 0);
    const int keepWidth = std::min(w.clientWidth, clientWidth);
    const int keepHeight = std::min(w.clientHeight, clientHeight);
    for (int row = 0; row < keepHeight; ++row) {
        std::copy_n(w.pixels.begin() + static_cast<ptrdiff_t>(row) * w.clientWidth * 3, keepWidth * 3,
                    pixels.begin() + static_cast<ptrdiff_t>(row) * clientWidth * 3);
    }
    w.pixels = std::move(pixels);
    w.clientWidth = clientWidth;
    w.clientHeight = clientHeight;
}

void NotifySize(Hwnd hWnd, uintptr_t sizeType) {
    Window* w = LookUpWindow(hWnd);
    if (!w) return;
    SendToWindow(hWnd, kWmSize, sizeType, MakeLParam(w->clientWidth, w->clientHeight));
}

// True when the client size changed.
bool PlaceWindow(Window& w, int x, int y, int width, int height, bool repaint) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // An outer width of 100 with borders of 3 on both sides leaves 94; a window narrower than its
    // borders gets an empty client area, not a negative one.
    const int clientWidth = std::max(width - w.frame.left - w.frame.right, 0);
    const int clientHeight = std::max(height - w.frame.top - w.frame.bottom, 0);
    const bool grew = clientWidth > w.clientWidth || clientHeight > w.clientHeight;
    const bool changed = clientWidth != w.clientWidth || clientHeight != w.clientHeight;
    // A rectangle that would end past the coordinates is moved back until its
    // far edge is the last one, so right and bottom are always numbers.
    w.x = std::min(x, std::numeric_limits<int>::max() - width);
    w.y = std::min(y, std::numeric_limits<int>::max() - height);
    w.width = width;
    w.height = height;
    if (changed) ResizeClient(w, clientWidth, clientHeight);
    // A window that only shrinks keeps valid pixels, while growth in either direction exposes
    // black ones that need painting.
    if (repaint || grew) w.invalid = true;
    return changed;
}

}  // namespace

Hwnd CreateWindowRecord(const WindowSpec& request) {
    if ((request.style & kWsChild) && !LookUpWindow(request.parent)) return nullptr;
    auto w = std::make_unique<Window>();
    w->windowClass = request.windowClass;
    w->caption = request.caption;
    w->style = request.style;
    w->controlId = request.controlId;
    w->frame = request.frame;
    if (request.style & kWsChild) {
        w->parent = request.parent;
    } else {
        w->owner = TopLevelOf(request.owner);
    }
    // Adds the frame that PlaceWindow subtracts again, so the frame must be set before this call.
    // The result is ignored: a new window gets no WM_SIZE here.
    PlaceWindow(*w, request.x, request.y, request.clientWidth + request.frame.left + request.frame.right,
                request.clientHeight + request.frame.top + request.frame.bottom, true);
    const Hwnd hWnd = Registry().Add(std::move(w));
    // The table has taken over the record, so it is reached through its handle from here on.
    Window* created = LookUpWindow(hWnd);
    created->handle = hWnd;
    if (Window* parent = LookUpWindow(created->parent)) parent->children.push_back(hWnd);
    return hWnd;
}

bool DestroyWindowTree(Hwnd hWnd) {
    Window* w = LookUpWindow(hWnd);
    if (!w || w->destroying) return false;
    // Set before any message goes out, so a handler that destroys the same window again is
    // refused.
    w->destroying = true;
    for (Hwnd other : AllWindows()) {
        const Window* o = LookUpWindow(other);
        if (o && o->owner == hWnd) DestroyWindowTree(other);
    }
    // Destroying the popups ran handlers, so the old pointer may be stale. The window is hidden
    // before its own WM_DESTROY.
    if ((w = LookUpWindow(hWnd))) w->style &= ~kWsVisible;
    SendDestroyMessages(hWnd);
    RemoveRecords(hWnd);
    return true;
}

Window* LookUpWindow(Hwnd hWnd) { return hWnd ? Registry().Find(hWnd) : nullptr; }

int CountWindows() { return Registry().Count(); }

std::vector<Hwnd> AllWindows() { return Registry().Handles(); }

Hwnd FindControl(Hwnd parent, int controlId) {
    const Window* w = LookUpWindow(parent);
    if (!w) return nullptr;
    for (Hwnd child : w->children) {
        // Relies on the child list holding live handles, which RemoveRecords keeps true by
        // unlinking a window before removing it.
        if (LookUpWindow(child)->controlId == controlId) return child;
    }
    return nullptr;
}

bool IsShownOnScreen(const Window& window) {
    // Follows parents, not owners, so hiding an owner does not hide its popup here.
    for (const Window* w = &window; w; w = LookUpWindow(w->parent)) {
        if (!(w->style & kWsVisible)) return false;
    }
    return true;
}

int SaturatedInt(int64_t value) {
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

Point ClientOriginOnScreen(const Window& window) {
    // Summed in 64 bits: windows placed near the ends of the coordinate range
    // have an origin at that end, not one wrapped around to the other.
    int64_t x = int64_t{window.x} + window.frame.left, y = int64_t{window.y} + window.frame.top;
    // A child at x 10 with a left border of 3, in a parent whose client area starts at 100, has
    // its origin at 113.
    if (const Window* parent = LookUpWindow(window.parent)) {
        const Point parentOrigin = ClientOriginOnScreen(*parent);
        x += parentOrigin.x;
        y += parentOrigin.y;
    }
    return {SaturatedInt(x), SaturatedInt(y)};
}

void SetWindowRect(Hwnd hWnd, int x, int y, int width, int height, bool repaint) {
    Window* w = LookUpWindow(hWnd);
    // No screen holds a larger window: the move is refused and the window
    // keeps its place and size.
    if (width > kMaxWindowSide || height > kMaxWindowSide) return;
    // The message goes out after the record is updated, because NotifySize reads the size from it.
    if (w && PlaceWindow(*w, x, y, width, height, repaint)) NotifySize(hWnd, kSizeRestored);
}

bool ShowWindowRecord(Hwnd hWnd, int command) {
    Window* w = LookUpWindow(hWnd);
    if (!w) return false;
    const bool wasVisible = (w->style & kWsVisible) != 0;
    if (command == kSwHide) {
        w->style &= ~kWsVisible;
        return wasVisible;
    }
    w->style |= kWsVisible;
    // Showing a window that is already visible does not ask for a repaint.
    if (!wasVisible) w->invalid = true;
    if (command == kSwMaximize) {
        // A maximised child fills its parent's client area.
        if (const Window* parent = LookUpWindow(w->parent)) {
            // Calls PlaceWindow directly, as SetWindowRect would also send a WM_SIZE of the
            // restored type.
            PlaceWindow(*w, 0, 0, parent->clientWidth, parent->clientHeight, true);
        }
        // Sent even when the size stayed the same or there is no parent to fill.
        NotifySize(hWnd, kSizeMaximized);
    }
    return wasVisible;
}

void InvalidateWindow(Hwnd hWnd) {
    if (Window* w = LookUpWindow(hWnd)) w->invalid = true;
}

void ValidateWindow(Hwnd hWnd) {
    if (Window* w = LookUpWindow(hWnd)) w->invalid = false;
}

}  // namespace zub::platform::headless
