// The Image Alignment dialog as the viewer runs it: one modal fit of the
// fisheye circle on a frame.
#ifndef ZUB_ALIGNMENT_ALIGNMENT_H
#define ZUB_ALIGNMENT_ALIGNMENT_H

#include <platform/dialog.h>
#include <zubfisheye/engine.h>

#include <cstdint>
#include <optional>

namespace zub {

// A frame as the host delivered it: bottom-up, blue-green-red, packed rows.
struct AlignmentFrame {
    const uint8_t* pixels;
    int32_t width;
    int32_t height;
};

// Shows the dialog modally on the circle in force, owned by `parent`, until
// the user ends it; `running` names the dialog meanwhile, so that the owner can
// end it if its own window goes first. OK gives the fitted circle, one radius
// for both axes, or `current` when the fitted one does not fit the frame;
// Cancel, or a dialog that could not be shown, gives nothing.
std::optional<Circle> RunAlignment(platform::Dialog* parent, const AlignmentFrame& frame, const Circle& current,
                                   platform::Dialog*& running);

}  // namespace zub

#endif
