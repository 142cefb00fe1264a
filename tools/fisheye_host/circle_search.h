// The fisheye circle of a frame whose source does not know it.
#ifndef ZUB_FISHEYE_HOST_CIRCLE_SEARCH_H
#define ZUB_FISHEYE_HOST_CIRCLE_SEARCH_H

#include <ZubFisheye.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace zub::host {

// The circle found in a host frame (bottom-up rows), as a record for
// SetAlignInfo with both radii the same; none when there is no circle.
std::optional<FisheyeAlignInfo> FindCircle(const std::vector<uint8_t>& frame, int32_t width, int32_t height);

}  // namespace zub::host

#endif
