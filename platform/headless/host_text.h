// How the host API hands strings out.
#ifndef ZUB_PLATFORM_HEADLESS_HOST_TEXT_H
#define ZUB_PLATFORM_HEADLESS_HOST_TEXT_H

#include <algorithm>
#include <cstring>
#include <string>

namespace zub::platform::headless {

// Copies as much as fits, always terminated when size > 0; returns the full
// length.
inline int CopyText(const std::string& text, char* out, int size) {
    if (out && size > 0) {
        const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
        std::memcpy(out, text.data(), n);
        out[n] = '\0';
    }
    return static_cast<int>(text.size());
}

}  // namespace zub::platform::headless

#endif
