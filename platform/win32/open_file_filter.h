// The open-file dialog's filter: "Name|pattern|...||" as the framework writes
// it becomes the system's list of NUL-terminated strings ending in an empty one.
#ifndef ZUB_PLATFORM_WIN32_OPEN_FILE_FILTER_H
#define ZUB_PLATFORM_WIN32_OPEN_FILE_FILTER_H

#include <string>

namespace zub::platform::win32 {

std::string OpenFileFilter(const char* barSeparated);

}  // namespace zub::platform::win32

#endif
