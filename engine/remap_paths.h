// The interchangeable implementations behind RemapFrame, so that each can be
// compared with the plain loop and timed on machines that have it.
#ifndef ZUBFISHEYE_ENGINE_REMAP_PATHS_H
#define ZUBFISHEYE_ENGINE_REMAP_PATHS_H

#include <zubfisheye/engine.h>

namespace zub {

enum class RemapPath { Plain, Sse41, Avx2 };

bool RemapPathSupported(RemapPath path);
void RemapFrameOn(RemapPath path, const uint8_t* src, uint8_t* dst, const MapEntry* map, int width, int height);

}  // namespace zub

#endif
