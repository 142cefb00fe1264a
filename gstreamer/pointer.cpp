/*
 * Turns GStreamer navigation events into window mouse messages in two steps: ParseNavigation reads
 * an event into a plain PointerEvent, and Translate maps that to zero, one or two messages at a
 * point in the output picture. The button state and the last moved-to point carry over from one
 * event to the next, so events must be passed in the order they happened.
 */
#include "pointer.h"

#include <gst/video/navigation.h>

#include <algorithm>
#include <cmath>

namespace zub::gst {
namespace {

constexpr int kWheelUpButton = 4, kWheelDownButton = 5;

// Rounds down and holds the result to 0..extent - 1: with extent 650, 649.7 and 700 both give 649,
// and -3 gives 0. The negated comparison also sends NaN to 0, and the limit is applied as a double
// because casting a huge position to int first would be undefined.
int Clamp(double position, int extent) {
    if (extent <= 0 || !(position > 0)) return 0;
    return static_cast<int>(std::min(std::floor(position), static_cast<double>(extent - 1)));
}

}  // namespace

std::optional<PointerEvent> ParseNavigation(GstEvent* event) {
    PointerEvent pointer{PointerEvent::kMove};
    switch (gst_navigation_event_get_type(event)) {
        case GST_NAVIGATION_EVENT_MOUSE_MOVE:
            if (!gst_navigation_event_parse_mouse_move_event(event, &pointer.x, &pointer.y)) return std::nullopt;
            return pointer;
        case GST_NAVIGATION_EVENT_MOUSE_BUTTON_PRESS:
        case GST_NAVIGATION_EVENT_MOUSE_BUTTON_RELEASE:
            pointer.kind = gst_navigation_event_get_type(event) == GST_NAVIGATION_EVENT_MOUSE_BUTTON_PRESS
                               ? PointerEvent::kPress
                               : PointerEvent::kRelease;
            if (!gst_navigation_event_parse_mouse_button_event(event, &pointer.button, &pointer.x, &pointer.y))
                return std::nullopt;
            return pointer;
        case GST_NAVIGATION_EVENT_MOUSE_SCROLL: {
            double scrollX = 0;
            pointer.kind = PointerEvent::kScroll;
            if (!gst_navigation_event_parse_mouse_scroll_event(event, &pointer.x, &pointer.y, &scrollX,
                                                               &pointer.scrollY))
                return std::nullopt;
            return pointer;
        }
        default: return std::nullopt;
    }
}

std::vector<MouseMessage> PointerTranslator::Translate(const PointerEvent& event, Extent picture) {
    const intptr_t point = PackPoint(Clamp(event.x, picture.width), Clamp(event.y, picture.height));
    const uintptr_t keys = m_leftDown ? kMkLButton : 0;
    const auto wheel = [&](int delta) { return MouseMessage{kWmMouseWheel, PackWheel(delta, keys), point}; };
    // Built before the switch changes m_leftDown: a move sent ahead of a press carries no button,
    // and one sent ahead of a release still carries it and so belongs to the drag.
    const MouseMessage move = {kWmMouseMove, keys, point};
    std::vector<MouseMessage> messages;
    switch (event.kind) {
        case PointerEvent::kMove: messages.push_back(move); break;
        case PointerEvent::kScroll: {
            // A scroll too small to round to a whole unit sends nothing; the clamp below keeps
            // large ones within a signed 16-bit delta.
            const int delta = static_cast<int>(std::lround(event.scrollY * kWheelDelta));
            if (delta != 0) messages.push_back(wheel(std::clamp(delta, -32768, 32767)));
            break;
        }
        case PointerEvent::kPress:
            // The wheel acts on the press alone; the release of button 4 or 5 gives no message.
            if (event.button == kWheelUpButton || event.button == kWheelDownButton) {
                messages.push_back(wheel(event.button == kWheelUpButton ? kWheelDelta : -kWheelDelta));
            } else if (event.button == 1) {
                // The pointer is moved to the press first, so the drag starts there.
                if (m_last != point) messages.push_back(move);
                m_leftDown = true;
                messages.push_back({kWmLButtonDown, kMkLButton, point});
            }
            break;
        case PointerEvent::kRelease:
            if (event.button == 1) {
                // And to the release, so the drag ends there: a sink may
                // report the last move after the button.
                if (m_last != point) messages.push_back(move);
                m_leftDown = false;
                messages.push_back({kWmLButtonUp, 0, point});
            }
            break;
    }
    // The viewer measures drags from the point of its last move message.
    if (!messages.empty() && messages.front().message == kWmMouseMove) m_last = point;
    return messages;
}

// With no last point, the next left press sends a move first even where the pointer has not moved.
void PointerTranslator::Reset() {
    m_leftDown = false;
    m_last.reset();
}

}  // namespace zub::gst
