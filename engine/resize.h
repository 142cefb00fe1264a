// Bilinear scaling: the sampling positions, and scaling from a window of a
// larger image.
#ifndef ZUBFISHEYE_ENGINE_RESIZE_H
#define ZUBFISHEYE_ENGINE_RESIZE_H

#include <algorithm>
#include <cstdint>

namespace zub {

// 1/1024-pixel source step for one axis; a 2:1 reduction gives 2049.
inline int32_t ResizeStep(int srcSize, int dstSize) {
    const float ratio = static_cast<float>(static_cast<double>(dstSize) / srcSize);
    return static_cast<int32_t>(1024.5 / ratio);
}

// Integer part limited to the last full neighbourhood; the fraction is taken
// after the limit, so it can pass 1024 at the far edge and extrapolate.
struct ResizeSample {
    int32_t index;
    int32_t fraction;
};

inline ResizeSample ResizeSampleAt(int32_t position, int srcSize) {
    const int32_t index = std::clamp(position >> 10, 0, srcSize - 2);
    return {index, position - index * 1024};
}

// How a scaled image is written: as it is made, or as the bottom-up bitmap
// FlipFrame(..., true) makes of it.
enum class ResizeOutput { kTopDown, kBitmap };

// ResizeBilinear of the srcWidth x srcHeight image at src whose rows lie
// srcStride pixels apart.
void ResizeWindow(uint8_t* dst, const uint8_t* src, int srcStride, int srcWidth, int srcHeight, int dstWidth,
                  int dstHeight, ResizeOutput output = ResizeOutput::kTopDown);

}  // namespace zub

#endif
