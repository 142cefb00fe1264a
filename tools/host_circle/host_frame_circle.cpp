#include "host_circle/host_frame_circle.h"

#include <cstddef>
#include <memory>

namespace zub::host {

std::optional<Circle> DetectHostFrameCircle(const uint8_t* hostFrame, int width, int height) {
    if (!hostFrame || width <= 0 || height <= 0) return std::nullopt;
    // Detection reads rows top-down; the byte order does not matter to it.
    // The copy is written whole, so it is not zero-filled first.
    const std::unique_ptr<uint8_t[]> picture(new uint8_t[static_cast<std::size_t>(width) * height * 3]);
    FlipFrame(hostFrame, picture.get(), width, height, true);
    Circle found{};
    if (!DetectCircle(picture.get(), width, height, &found)) return std::nullopt;
    return found;
}

}  // namespace zub::host
