// A frame as a source gives it: in the host's colours, or as the 8-bit 4:2:0
// picture its decoder made, which the viewer samples as it is.
#ifndef ZUB_CLI_SOURCE_FRAME_H
#define ZUB_CLI_SOURCE_FRAME_H

#include <zubfisheye/engine.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zub::cli {

struct SourceFrame {
    // The host frame (rows bottom-up, blue, green, red), or with `yuv` the
    // 4:2:0 planes packed one after another: luma, blue- and red-difference
    // chroma, each row as long as the plane is wide.
    const uint8_t* data = nullptr;
    std::optional<YuvColours> yuv;
    int width = 0, height = 0;

    // The bytes a frame of either kind may take.
    static std::size_t MaxBytes(int width, int height) {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    }
    static std::size_t Yuv420Bytes(int width, int height) {
        const auto chroma = static_cast<std::size_t>((width + 1) / 2) * static_cast<std::size_t>((height + 1) / 2);
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + 2 * chroma;
    }
    // The planes of a 4:2:0 frame.
    Yuv420Planes Planes() const {
        const int chromaWidth = (width + 1) / 2;
        const uint8_t* blue = data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        const uint8_t* red = blue + static_cast<std::size_t>(chromaWidth) * static_cast<std::size_t>((height + 1) / 2);
        return {data, width, blue, red, chromaWidth, 1, width, height};
    }
    // The frame in host colours: itself, or its planes converted into `made`.
    const uint8_t* HostFrame(std::vector<uint8_t>& made) const;
};

}  // namespace zub::cli

#endif
