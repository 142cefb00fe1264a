// FlipFrame on a chosen instruction set, so that each can be compared with
// the plain loop.
#ifndef ZUBFISHEYE_ENGINE_FLIP_H
#define ZUBFISHEYE_ENGINE_FLIP_H

#include <cstdint>

#include "cpu.h"

namespace zub {

void FlipFrameOn(CpuLevel level, const uint8_t* src, uint8_t* dst, int width, int height, bool reverseRows);

}  // namespace zub

#endif
