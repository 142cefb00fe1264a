// Bilinear sampling through a list of map entries: the one pixel loop behind
// the remap, the unwrap, the resize and the rotation, with interchangeable
// implementations that are each compared with the plain loop.
#ifndef ZUBFISHEYE_ENGINE_MAP_SAMPLING_H
#define ZUBFISHEYE_ENGINE_MAP_SAMPLING_H

#include <zubfisheye/engine.h>

#include <cstddef>
#include <cstdint>

namespace zub {

enum class SamplePath { Plain, Sse41, Avx2 };

bool SamplePathSupported(SamplePath path);
// The widest path this processor runs.
SamplePath BestSamplePath();

// Entries whose index, taken as unsigned, is below `wideEnd` may be read 16
// bytes at a time at both rows of their neighbourhood; those at or above
// `insideEnd` (negative ones included) are not sampled but mid-grey.
struct SampleBounds {
    uint32_t wideEnd;
    uint32_t insideEnd;
};

// wideEnd for a source of `bytes` bytes with rows `stride` bytes apart.
inline uint32_t WideEnd(std::size_t bytes, std::size_t stride) {
    return bytes < stride + 16 ? 0 : static_cast<uint32_t>((bytes - stride - 16) / 3 + 1);
}

// Writes `count` pixels to dst: pixel k blends the 2 x 2 neighbourhood whose
// top-left is src pixel entries[k].index (rows `stride` bytes apart) at the
// entry's fractions, the result held to 0..255.
void SampleEntries(SamplePath path, const uint8_t* src, int stride, const MapEntry* entries, std::size_t count,
                   SampleBounds bounds, uint8_t* dst);

}  // namespace zub

#endif
