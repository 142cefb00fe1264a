// FlipFrame on a chosen implementation, so that each can be compared with
// the plain loop.
#ifndef ZUBFISHEYE_ENGINE_FLIP_H
#define ZUBFISHEYE_ENGINE_FLIP_H

#include <cstdint>

#include "map_sampling.h"

namespace zub {

void FlipFrameOn(SamplePath path, const uint8_t* src, uint8_t* dst, int width, int height, bool reverseRows);

}  // namespace zub

#endif
