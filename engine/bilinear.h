// The fixed-point bilinear blend shared by every sampling kernel.
#ifndef ZUBFISHEYE_ENGINE_BILINEAR_H
#define ZUBFISHEYE_ENGINE_BILINEAR_H

#include <cstdint>

namespace zub {

// Weighted sum of one byte of a 2 x 2 neighbourhood, in 1/(1024 * 1024):
// q00 top-left, q01 its right, q10 below, q11 diagonal; fy and fx are the row
// and column fractions in 1/1024. The separable form is the same integer as
// the sum of the four weight products, so every kernel can use it.
inline int32_t BlendSum(int32_t q00, int32_t q01, int32_t q10, int32_t q11, int32_t fy, int32_t fx) {
    return (1024 - fy) * (q00 * (1024 - fx) + q01 * fx) + (q10 * (1024 - fx) + q11 * fx) * fy;
}

// The weights (1024 - f, f) as one word pair in an int32 lane, for the
// multiply-adds of the wide paths: each gives the exact sum of one byte.
// 1024 - f is negative where a resize extrapolates.
inline int32_t WeightPair(int32_t f) {
    return static_cast<int32_t>((static_cast<uint32_t>(f) << 16) | (static_cast<uint32_t>(1024 - f) & 0xFFFF));
}

inline uint8_t ClampByte(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// All three bytes of a sampled pixel: p is the top-left pixel, stride the
// row length in bytes. With fractions in 0..1023 the result is in 0..255
// already; beyond (an extrapolating resize) it is held there.
inline void BlendPixel(const uint8_t* p, int stride, int32_t fr, int32_t fc, uint8_t* out) {
    for (int c = 0; c < 3; ++c) {
        out[c] = ClampByte(BlendSum(p[c], p[c + 3], p[stride + c], p[stride + c + 3], fr, fc) >> 20);
    }
}

}  // namespace zub

#endif
