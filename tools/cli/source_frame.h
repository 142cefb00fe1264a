// A frame as a source gives it: in the host's colours, or as the 8-bit 4:2:0
// picture its decoder made, which the viewer samples as it is.
#ifndef ZUB_CLI_SOURCE_FRAME_H
#define ZUB_CLI_SOURCE_FRAME_H

#include <zubfisheye/engine.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct AVFrame;

namespace zub::cli {

struct SourceFrame {
    // The host frame (rows bottom-up, blue, green, red), or with `yuv` the
    // luma of the 4:2:0 planes; null past the end.
    const uint8_t* data = nullptr;
    std::optional<YuvColours> yuv;
    Yuv420Planes planes{};  // with yuv
    int width = 0, height = 0;
    const AVFrame* picture = nullptr;  // with yuv, the decoder's picture

    // The bytes a host frame takes.
    static std::size_t MaxBytes(int width, int height) {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    }
    // The frame in host colours: itself, or its planes converted into `made`.
    const uint8_t* HostFrame(std::vector<uint8_t>& made) const;
    // With yuv, a reference to the decoder's picture that keeps its luma
    // where it lies, for a viewer that reads it there: none where its buffer
    // leaves no 16 bytes past the width of the last row.
    std::shared_ptr<const void> LumaOwner() const;
};

// Where a source puts its next frame: a host frame into hostFrame (MaxBytes
// of the source's size), or a decoded 4:2:0 picture, its reference moved to
// `picture`, with `yuv` saying its colours.
struct FrameSlot {
    uint8_t* hostFrame;
    AVFrame* picture;
    std::optional<YuvColours> yuv;

    SourceFrame Frame(int width, int height) const;
};

}  // namespace zub::cli

#endif
