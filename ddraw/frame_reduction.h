// The reduction levels of an upload: how many source columns and rows make
// one pixel of the uploaded frame.
#ifndef ZUB_DDRAW_FRAME_REDUCTION_H
#define ZUB_DDRAW_FRAME_REDUCTION_H

#include <cstdint>
#include <optional>

namespace zub::ddraw {

struct Reduction {
    int32_t columns;  // source columns per uploaded column
    int32_t rows;     // source rows per uploaded row
};

// Nullopt for an unknown level code.
std::optional<Reduction> ReductionOfLevel(int32_t level);

// Copies the first pixel of every block of a width x height region of a packed
// 24-bit image (srcStride bytes per row) into a packed image of
// (width / columns) x (height / rows) pixels.
void ReduceFrame(const uint8_t* src, int64_t srcStride, int32_t width, int32_t height, Reduction reduction,
                 uint8_t* dst);

}  // namespace zub::ddraw

#endif
