#include "frame_source.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "frame_sources.h"

namespace zub::host {

namespace {

std::string LowerExtension(const std::string& path) {
    const std::string::size_type dot = path.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

std::vector<uint8_t> PackBitmapRows(const uint8_t* bits, int32_t width, int32_t height, bool bottomUp) {
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    const std::size_t stride = (row + 3) & ~static_cast<std::size_t>(3);
    std::vector<uint8_t> packed(row * static_cast<std::size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        const int32_t source = bottomUp ? y : height - 1 - y;
        std::memcpy(packed.data() + row * y, bits + stride * source, row);
    }
    return packed;
}

std::unique_ptr<FrameSource> OpenFrameSource(const std::string& path, std::string& error) {
    if (path.empty()) return OpenSyntheticSource();
    const std::string extension = LowerExtension(path);
    if (extension == "bmp") return OpenBitmapSource(path, error);
    if (extension == "avi") return OpenVideoSource(path, error);
    error = "not a .bmp or .avi file: " + path;
    return nullptr;
}

}  // namespace zub::host
