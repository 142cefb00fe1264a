/*
 * Checks that a frame has the size its sides call for, runs the detector on it and packs the
 * circle into an alignment record.
 */
#include "circle_search.h"

#include <host_circle/host_frame_circle.h>

namespace zub::host {

std::optional<FisheyeAlignInfo> FindCircle(const std::vector<uint8_t>& frame, int32_t width, int32_t height) {
    // The signs are tested first, since a negative side would become a huge std::size_t.
    if (width <= 0 || height <= 0 || frame.size() != static_cast<std::size_t>(width) * height * 3) return std::nullopt;
    const std::optional<Circle> found = DetectHostFrameCircle(frame.data(), width, height);
    if (!found) return std::nullopt;
    return FisheyeAlignInfo{0, found->centreRow, found->centreCol, found->radius, found->radiusV, {}};
}

}  // namespace zub::host
