#include <zubfisheye/engine.h>

#include <algorithm>
#include <cstddef>

#include "bilinear.h"
#include "resize.h"

namespace zub {

namespace {

// 1/1024-pixel source step for one axis; a 2:1 reduction gives 2049.
int32_t ResizeStep(int srcSize, int dstSize) {
    const float ratio = static_cast<float>(static_cast<double>(dstSize) / srcSize);
    return static_cast<int32_t>(1024.5 / ratio);
}

// Integer part limited to the last full neighbourhood; the fraction is taken
// after the limit, so it can pass 1024 at the far edge and extrapolate.
struct Sample {
    int32_t index;
    int32_t fraction;
};

Sample SampleAt(int32_t position, int srcSize) {
    const int32_t index = std::clamp(position >> 10, 0, srcSize - 2);
    return {index, position - index * 1024};
}

}  // namespace

void ResizeWindow(uint8_t* dst, const uint8_t* src, int srcStride, int srcWidth, int srcHeight, int dstWidth,
                  int dstHeight) {
    const int32_t stepX = ResizeStep(srcWidth, dstWidth);
    const int32_t stepY = ResizeStep(srcHeight, dstHeight);
    const std::size_t rowBytes = static_cast<std::size_t>(srcStride) * 3;
    for (int y = 0; y < dstHeight; ++y) {
        const Sample sy = SampleAt(y * stepY, srcHeight);
        const uint8_t* top = src + static_cast<std::size_t>(sy.index) * rowBytes;
        const uint8_t* bottom = top + rowBytes;
        for (int x = 0; x < dstWidth; ++x, dst += 3) {
            const Sample sx = SampleAt(x * stepX, srcWidth);
            const uint8_t* t = top + static_cast<std::size_t>(sx.index) * 3;
            const uint8_t* b = bottom + static_cast<std::size_t>(sx.index) * 3;
            uint8_t out[3];
            for (int c = 0; c < 3; ++c) {
                out[c] = ClampByte(BlendSum(t[c], t[c + 3], b[c], b[c + 3], sy.fraction, sx.fraction) >> 20);
            }
            dst[0] = out[0];
            dst[1] = out[1];
            dst[2] = out[2];
        }
    }
}

void ResizeBilinear(uint8_t* dst, const uint8_t* src, int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    ResizeWindow(dst, src, srcWidth, srcWidth, srcHeight, dstWidth, dstHeight);
}

}  // namespace zub
