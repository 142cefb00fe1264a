// Bilinear scaling from a window of a larger image.
#ifndef ZUBFISHEYE_ENGINE_RESIZE_H
#define ZUBFISHEYE_ENGINE_RESIZE_H

#include <cstdint>

namespace zub {

// ResizeBilinear of the srcWidth x srcHeight image at src whose rows lie
// srcStride pixels apart.
void ResizeWindow(uint8_t* dst, const uint8_t* src, int srcStride, int srcWidth, int srcHeight, int dstWidth,
                  int dstHeight);

}  // namespace zub

#endif
