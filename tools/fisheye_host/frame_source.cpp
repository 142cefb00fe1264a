/*
 * Chooses a frame source from the path and gives it the name its alignment record is kept under.
 * An empty path selects the synthetic camera; otherwise the extension decides which opener runs,
 * and that opener fills in the error if it fails. The row packing here turns padded bitmap rows of
 * either order into the host's gapless bottom-up layout.
 */
#include "frame_source.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "frame_sources.h"

namespace zub::host {

namespace {

std::string LowerExtension(const std::string& path) {
    const std::string::size_type dot = path.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char may hold.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

std::string FullPath(const std::string& path) {
    char full[MAX_PATH];
    const DWORD length = ::GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    // When the buffer is too small the call returns the size it needs, not a length written, so
    // such a result falls back to the path as given.
    return length > 0 && length < sizeof full ? std::string(full, length) : path;
}

}  // namespace

std::vector<uint8_t> PackBitmapRows(const uint8_t* bits, int32_t width, int32_t height, bool bottomUp) {
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    const std::size_t stride = (row + 3) & ~static_cast<std::size_t>(3);
    std::vector<uint8_t> packed(row * static_cast<std::size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        // Output row 0 is the bottom one. For a top-down picture of 3 rows, y = 0 reads row 2 and
        // y = 2 reads row 0.
        const int32_t source = bottomUp ? y : height - 1 - y;
        std::memcpy(packed.data() + row * y, bits + stride * source, row);
    }
    return packed;
}

std::unique_ptr<FrameSource> OpenFrameSource(const std::string& path, std::string& error) {
    std::unique_ptr<FrameSource> source;
    if (path.empty()) {
        source = OpenSyntheticSource();
        source->m_name = kSyntheticSourceName;
        return source;
    }
    const std::string extension = LowerExtension(path);
    if (extension == "bmp") {
        source = OpenBitmapSource(path, error);
    } else if (extension == "avi") {
        source = OpenVideoSource(path, error);
    } else {
        error = "not a .bmp or .avi file: " + path;
    }
    // The full path gives a file the same record whichever folder the program is started from.
    if (source) source->m_name = FullPath(path);
    return source;
}

}  // namespace zub::host
