// Blending two image rows with one pair of weights: the resize of an image
// whose columns all fall exactly on source columns.
#ifndef ZUBFISHEYE_ENGINE_ROW_BLEND_H
#define ZUBFISHEYE_ENGINE_ROW_BLEND_H

#include <cstddef>
#include <cstdint>

#include "kernels.h"

namespace zub {

inline constexpr int32_t kMaxRowBlendFraction = 32767;

// dst[i] = ((1024 - fy) * upper[i] + fy * lower[i]) >> 10, held to 0..255,
// for `count` bytes; fy is a row fraction in 1/1024, 0 to kMaxRowBlendFraction. This is
// the bilinear blend at column fraction 0.
void BlendRows(const Kernels& kernels, const uint8_t* upper, const uint8_t* lower, std::size_t count, int32_t fy,
               uint8_t* dst);

}  // namespace zub

#endif
