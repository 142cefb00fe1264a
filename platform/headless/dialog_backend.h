// What the headless backend does to a Dialog behind its public interface.
#ifndef ZUB_PLATFORM_HEADLESS_DIALOG_BACKEND_H
#define ZUB_PLATFORM_HEADLESS_DIALOG_BACKEND_H

#include <platform/dialog.h>

#include <cstdint>

namespace zub::platform {

struct DialogBackend {
    // Builds the window and its controls from the dialog's template and runs
    // OnInitDialog. A child template needs a live parent; a popup is owned by
    // the top-level window of `parentOrOwner`. Null when nothing was made.
    static Hwnd CreateFromTemplate(Dialog& dialog, Hwnd parentOrOwner);
    static intptr_t RunModal(Dialog& dialog);
    // The window is gone: the dialog forgets it.
    static void Detach(Dialog& dialog) { dialog.m_hWnd = nullptr; }
};

}  // namespace zub::platform

#endif
