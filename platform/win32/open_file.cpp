// The common open-file dialog.
#include <platform/system.h>
#include <windows.h>

#include <cstring>

#include "open_file_filter.h"

namespace zub::platform {

// Runs the system dialog on a local buffer and copies the result out only on success, so
// cancelling or failing leaves *path untouched.
bool GetOpenFileName(Hwnd owner, const OpenFileRequest& request, std::string* path) {
    const std::string filter = win32::OpenFileFilter(request.filter);
    char file[MAX_PATH] = {};
    // Copies at most 259 characters; the zeroed last byte stays as the terminator.
    if (request.initialName != nullptr) std::strncpy(file, request.initialName, MAX_PATH - 1);

    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // Only the pointer is stored, so filter must live until the dialog returns.
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrDefExt = request.defaultExtension;
    dialog.Flags = request.hideReadOnly ? OFN_HIDEREADONLY : 0;
    if (!::GetOpenFileNameA(&dialog)) return false;
    if (path != nullptr) *path = file;
    return true;
}

}  // namespace zub::platform
