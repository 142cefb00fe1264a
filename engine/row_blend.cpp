#include "row_blend.h"

#include <cstring>

namespace zub {

void BlendRows(const Kernels& kernels, const uint8_t* upper, const uint8_t* lower, std::size_t count, int32_t fy,
               uint8_t* dst) {
    // At the row fractions 0 and 1024 the blend is the one row itself.
    if (fy == 0 || fy == 1024) {
        std::memcpy(dst, fy == 0 ? upper : lower, count);
        return;
    }
    kernels.blendRows(upper, lower, count, fy, dst);
}

}  // namespace zub
