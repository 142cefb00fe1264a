// The turned window behind RotateCrop and the view extraction: its geometry
// for a block of any size, and the sampler on a chosen implementation.
#ifndef ZUBFISHEYE_ENGINE_VIEW_WINDOW_H
#define ZUBFISHEYE_ENGINE_VIEW_WINDOW_H

#include <zubfisheye/engine.h>

#include <cstdint>

#include "cpu.h"

namespace zub {

// The window of RotateCrop of the n x n block whose top-left is frame pixel
// (top, left), read straight from the frame: the same bytes as CopyBlock of
// that block (grey where it leaves the frame) followed by RotateCrop.
ViewWindow ViewWindowForBlock(int n, int64_t top, int64_t left, float angle, int radial);

// SampleViewWindow on the given implementation; every one gives the same bytes.
void SampleViewWindowOnPath(CpuLevel level, uint8_t* dst, const uint8_t* src, int srcWidth, int srcHeight,
                            const ViewWindow& window, int outWidth, int firstRow, int rowCount);

}  // namespace zub

#endif
