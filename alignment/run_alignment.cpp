/*
 * Runs one modal session of AlgImg: the frame and circle go in before DoModal, and the result is
 * read from the dialog object after it returns.
 */
#include <zubfisheye/engine.h>

#include "alg_img.h"
#include "alignment.h"

namespace zub {

std::optional<Circle> RunAlignment(platform::Dialog* parent, const AlignmentFrame& frame, const Circle& current,
                                   platform::Dialog*& running) {
    AlgImg dialog(parent);
    dialog.SetImage(frame.pixels, frame.width, frame.height);
    dialog.SetCircle(current.centreRow, current.centreCol, current.radius);
    // The dialog is a local object, so the pointer is cleared before it goes out of scope.
    running = &dialog;
    const intptr_t result = dialog.DoModal();
    running = nullptr;
    if (result != platform::kIdOk) return std::nullopt;
    // A circle dragged far beyond the frame keeps the one in force.
    const Circle chosen = {dialog.m_nOutRow, dialog.m_nOutCol, dialog.m_nOutRadius, dialog.m_nOutRadius};
    if (!CircleFitsFrame(chosen, frame.width, frame.height)) return current;
    return chosen;
}

}  // namespace zub
