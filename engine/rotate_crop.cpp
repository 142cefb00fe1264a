#include <zubfisheye/engine.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "bilinear.h"

namespace zub {

namespace {

// Sine or cosine in 1/1024, from its single-precision value.
int32_t FixedTurn(float value) {
    return static_cast<int32_t>(static_cast<double>(value) * 1024.5);
}

}  // namespace

// Output pixel (i, k) samples the source at row i cos + k sin, column
// k cos - i sin; samples in or past the last row or column are mid-grey.
void RotateCrop(uint8_t* dst, const uint8_t* src, int n, int outWidth, int outHeight, float angle, int radial) {
    const int32_t sn = FixedTurn(static_cast<float>(std::sin(static_cast<double>(angle))));
    const int32_t cs = FixedTurn(static_cast<float>(std::cos(static_cast<double>(angle))));
    const int32_t centre = static_cast<int32_t>(n * 0.5);
    const int32_t rowStart = ((centre * cs - centre * sn) >> 10) - std::abs(radial - 100);
    const int32_t colStart = ((centre * cs + centre * sn) >> 10) - 120;
    const int stride = n * 3;
    for (int32_t i = rowStart; i < rowStart + outHeight; ++i) {
        for (int32_t k = colStart; k < colStart + outWidth; ++k, dst += 3) {
            const int32_t t = i * cs + k * sn;
            const int32_t sy = t >> 10;
            const int32_t u = k * cs - i * sn;
            const int32_t sx = u >> 10;
            if (sy < 0 || sy > n - 2 || sx < 0 || sx > n - 2) {
                std::memset(dst, 128, 3);
                continue;
            }
            const int32_t fy = t - sy * 1024;
            const int32_t fx = u - sx * 1024;
            const uint8_t* p = src + sy * stride + sx * 3;
            for (int c = 0; c < 3; ++c) {
                dst[c] = ClampByte(BlendSum(p[c], p[c + 3], p[stride + c], p[stride + c + 3], fy, fx) >> 20);
            }
        }
    }
}

}  // namespace zub
