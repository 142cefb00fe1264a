// The open-file dialog: the open-file responder plays the user.
#include <platform/system.h>

#include <array>

#include "responders.h"

namespace zub::platform {

using namespace headless;

bool GetOpenFileName(Hwnd owner, const OpenFileRequest& request, std::string* path) {
    const Responders responders = CurrentResponders();
    if (!responders.openFile) return false;
    const ZubHeadlessOpenFileRequest asked{owner, request.filter, request.defaultExtension, request.initialName,
                                           request.hideReadOnly ? 1 : 0};
    // The file dialog's own limit on the length of a path.
    std::array<char, 260> chosen{};
    if (!responders.openFile(responders.openFileContext, &asked, chosen.data(), static_cast<int>(chosen.size()))) {
        return false;
    }
    chosen.back() = '\0';
    if (path) *path = chosen.data();
    return true;
}

}  // namespace zub::platform
