// The view extraction's turn cut straight out of the frame: RotateCrop of a
// square block of a larger image, without copying the block first.
#ifndef ZUBFISHEYE_ROTATE_BLOCK_H
#define ZUBFISHEYE_ROTATE_BLOCK_H

#include <cstdint>

namespace zub {

// The same bytes as CopyBlock of the n x n block whose top-left is source
// pixel (top, left) (mid-grey where the block leaves the source) followed by
// RotateCrop of that block. top and left are not negative; either may lie
// past the source, which leaves the whole block grey.
void RotateCropBlock(uint8_t* dst, const uint8_t* src, int srcWidth, int srcHeight, int top, int left, int n,
                     int outWidth, int outHeight, float angle, int radial);

}  // namespace zub

#endif
