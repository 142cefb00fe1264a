#include "circle_search.h"

#include <zubfisheye/engine.h>

namespace zub::host {

std::optional<FisheyeAlignInfo> FindCircle(const std::vector<uint8_t>& frame, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || frame.size() != static_cast<std::size_t>(width) * height * 3) return std::nullopt;
    // Detection reads rows top-down; the byte order does not matter to it.
    std::vector<uint8_t> picture(frame.size());
    FlipFrame(frame.data(), picture.data(), width, height, true);
    DetectedCircle found{};
    if (!DetectCircle(picture.data(), width, height, &found)) return std::nullopt;
    return FisheyeAlignInfo{0, found.centreRow, found.centreCol, found.radius, found.radius, {}};
}

}  // namespace zub::host
