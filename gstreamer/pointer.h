// The pointer in the video window, as the sink reports it, turned into the
// mouse messages the viewer takes.
#ifndef ZUB_GST_POINTER_H
#define ZUB_GST_POINTER_H

#include <gst/gst.h>

#include <optional>
#include <vector>

#include "mouse_message.h"

namespace zub::gst {

struct PointerEvent {
    enum Kind { kMove, kPress, kRelease, kScroll };
    Kind kind;
    int button = 0;  // 1 left, 2 middle, 3 right, 4 and 5 the wheel's clicks (X11)
    double x = 0, y = 0;
    double scrollY = 0;  // positive away from the user
};

// The pointer event a navigation event carries, or none for other events.
std::optional<PointerEvent> ParseNavigation(GstEvent* event);

struct Extent {
    int width;
    int height;
};

// Keeps the left button's state and the last point between events.
class PointerTranslator {
public:
    // Messages for an event at a point of the element's output picture, for a
    // viewer window of the same size; points beyond the picture are held to
    // its edges. (Video sinks report points in the picture they were given,
    // undoing their own window's scaling, and scaling elements between undo
    // theirs.) Only the left button and the wheel reach the viewer: its
    // right-button menu needs a host menu, which a pipeline has not.
    std::vector<MouseMessage> Translate(const PointerEvent& event, Extent picture);
    // Forgets the button and the point, as for a new viewer.
    void Reset();

private:
    bool m_leftDown = false;
    std::optional<intptr_t> m_last;
};

}  // namespace zub::gst

#endif
