#include "open_file_filter.h"

namespace zub::platform::win32 {

std::string OpenFileFilter(const char* barSeparated) {
    std::string filter = barSeparated != nullptr ? barSeparated : "";
    for (char& c : filter) {
        if (c == '|') c = '\0';
    }
    // The list ends with an empty string: two NULs in a row, whatever the input ended with.
    while (filter.size() < 2 || filter[filter.size() - 1] != '\0' || filter[filter.size() - 2] != '\0') {
        filter.push_back('\0');
    }
    return filter;
}

}  // namespace zub::platform::win32
