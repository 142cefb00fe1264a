// Bilinear sampling through a list of map entries: the one pixel loop behind
// the remap, the unwrap, the resize and the rotation, on the table of a
// chosen instruction set.
#ifndef ZUBFISHEYE_ENGINE_MAP_SAMPLING_H
#define ZUBFISHEYE_ENGINE_MAP_SAMPLING_H

#include "kernels.h"

namespace zub {

using SamplePath = CpuLevel;

inline SamplePath BestSamplePath() { return ActiveCpuLevel(); }

inline void SampleEntries(SamplePath path, const uint8_t* src, int stride, const MapEntry* entries, std::size_t count,
                          SampleBounds bounds, uint8_t* dst) {
    KernelsFor(path).sample(src, stride, entries, count, bounds, dst);
}

}  // namespace zub

#endif
