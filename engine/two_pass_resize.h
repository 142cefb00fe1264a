// The bilinear resize in two passes, for images that gain rows: the column
// blend of each source row is worked out once and serves every output row
// that reads it.
#ifndef ZUBFISHEYE_ENGINE_TWO_PASS_RESIZE_H
#define ZUBFISHEYE_ENGINE_TWO_PASS_RESIZE_H

#include <cstdint>

#include "kernels.h"

namespace zub {

// Output rows first..last - 1 of ResizeWindow's result, with the same steps
// and the same sums: each source row's column blends q0 (1024 - fx) + q1 fx,
// then per output row ((1024 - fy) upper + fy lower) >> 20, held to 0..255.
// dst is output row `first`.
void ResizeTwoPass(const Kernels& kernels, uint8_t* dst, const uint8_t* src, int srcStride, int srcWidth,
                   int srcHeight, int dstWidth, int dstHeight, int first, int last);

}  // namespace zub

#endif
