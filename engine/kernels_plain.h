// The plain loops from a given start: the whole of the plain table and the
// tails of the wider ones.
#ifndef ZUBFISHEYE_ENGINE_KERNELS_PLAIN_H
#define ZUBFISHEYE_ENGINE_KERNELS_PLAIN_H

#include "kernels.h"

namespace zub::plain {

// Pixels first..last - 1; Swap exchanges bytes 0 and 2 of every output pixel.
template <bool Swap>
void Sample(const uint8_t* src, int stride, const MapEntry* entries, std::size_t first, std::size_t last,
            uint32_t insideEnd, uint8_t* dst);
void FlipRow(const uint8_t* src, uint8_t* dst, std::size_t first, std::size_t bytes);
void BlendRows(const uint8_t* upper, const uint8_t* lower, std::size_t first, std::size_t count, int32_t fy,
               uint8_t* dst);
void ColumnSums(const uint8_t* row, const ColumnSample* columns, std::size_t first, std::size_t count, int32_t* sums);
void SumsBlend(const int32_t* upper, const int32_t* lower, std::size_t first, std::size_t count, int32_t fy,
               uint8_t* dst);

// Pixels first..last - 1 of sampleYuv420.
void SampleYuv420(const Yuv420Source& frame, const Yuv420Entry* entries, std::size_t first, std::size_t last,
                  uint8_t* dst);

}  // namespace zub::plain

#endif
