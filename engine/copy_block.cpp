#include <zubfisheye/engine.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace zub {

// Block pixel (i, j) is source pixel (top + i, left + j); whatever lies
// outside the source is mid-grey.
void CopyBlock(const uint8_t* src, int srcWidth, int srcHeight, int startPixel, uint8_t* dst, int blockWidth,
               int blockHeight) {
    const int top = startPixel / srcWidth;
    const int left = startPixel % srcWidth;
    const int inside = std::clamp(srcWidth - left, 0, blockWidth);
    const std::size_t blockRow = static_cast<std::size_t>(blockWidth) * 3;
    for (int i = 0; i < blockHeight; ++i) {
        uint8_t* out = dst + i * blockRow;
        const int row = top + i;
        const int copied = row < srcHeight ? inside : 0;
        if (copied > 0) {
            std::memcpy(out, src + (static_cast<std::size_t>(row) * srcWidth + left) * 3,
                        static_cast<std::size_t>(copied) * 3);
        }
        std::memset(out + copied * 3, 128, blockRow - static_cast<std::size_t>(copied) * 3);
    }
}

}  // namespace zub
