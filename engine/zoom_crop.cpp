#include <zubfisheye/engine.h>

#include <cstddef>

#include "resize.h"

namespace zub {

namespace {
constexpr int kCutWidth = 320;
constexpr int kCutHeight = 240;
}  // namespace

// Each zoom step trims 10 columns and 7 rows, centred (an odd step leaves the
// extra row at the bottom); the window is scaled in place, without a copy.
void ZoomCrop(uint8_t* dst, const uint8_t* src, int zoom, int dstWidth, int dstHeight) {
    const int cropWidth = kCutWidth - 10 * zoom;
    const int cropHeight = kCutHeight - 7 * zoom;
    const int left = static_cast<int>((kCutWidth - cropWidth) * 0.5);
    const int top = static_cast<int>((kCutHeight - cropHeight) * 0.5);
    const uint8_t* window = src + (static_cast<std::size_t>(top) * kCutWidth + left) * 3;
    ResizeWindow(dst, window, kCutWidth, cropWidth, cropHeight, dstWidth, dstHeight);
}

}  // namespace zub
