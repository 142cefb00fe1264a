#include "stretch.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "row_bands.h"

namespace zub::platform::headless {

namespace {

// Sixteen bytes as one vector (GCC and Clang): the copy below compiles to
// whole-register masks and byte shifts on every target.
using Bytes16 = uint8_t __attribute__((vector_size(16)));

// Copies `count` pixels with their first and last bytes exchanged.
void CopyExchanged(const uint8_t* from, uint8_t* to, size_t count) {
    // Five pixels a step: bytes 0, 3, .. 12 move up two, bytes 2, 5, .. 14
    // down two, the middle ones stay. The sixteenth byte, the next pixel's
    // first, is written again by the next step or the loop below.
    const Bytes16 firsts = {255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
    const Bytes16 middles = {0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0};
    const Bytes16 zero = {};
    size_t k = 0;
    for (; k + 6 <= count; k += 5) {
        Bytes16 v;
        std::memcpy(&v, from + k * 3, sizeof v);
        const Bytes16 up =
            __builtin_shufflevector(v & firsts, zero, 16, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13);
        const Bytes16 down =
            __builtin_shufflevector(v, zero, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16) & firsts;
        v = (v & middles) | up | down;
        std::memcpy(to + k * 3, &v, sizeof v);
    }
    for (; k < count; ++k) {
        to[k * 3] = from[k * 3 + 2];
        to[k * 3 + 1] = from[k * 3 + 1];
        to[k * 3 + 2] = from[k * 3];
    }
}

}  // namespace

bool StretchPicture(Window& window, Area destination, const SourcePicture& picture, Area source) {
    if (destination.width <= 0 || destination.height <= 0 || source.width <= 0 || source.height <= 0) return false;
    if (source.x < 0 || source.y < 0 || source.width > picture.width - source.x ||
        source.height > picture.height - source.y) {
        return false;
    }
    // The visible part of the destination, relative to its corner.
    const int64_t firstColumn = std::max<int64_t>(0, -static_cast<int64_t>(destination.x));
    const int64_t endColumn =
        std::min<int64_t>(destination.width, static_cast<int64_t>(window.clientWidth) - destination.x);
    const int64_t firstRow = std::max<int64_t>(0, -static_cast<int64_t>(destination.y));
    const int64_t endRow =
        std::min<int64_t>(destination.height, static_cast<int64_t>(window.clientHeight) - destination.y);
    if (firstColumn >= endColumn || firstRow >= endRow) return true;

    const int red = picture.blueFirst ? 2 : 0;
    const int blue = 2 - red;
    const auto rowAt = [&](int64_t i) {
        const int64_t sourceRow = source.y + i * source.height / destination.height;
        return std::pair{picture.topRow + sourceRow * picture.rowStep,
                         &window.pixels[static_cast<size_t>(
                             ((destination.y + i) * window.clientWidth + destination.x + firstColumn) * 3)]};
    };
    const size_t count = static_cast<size_t>(endColumn - firstColumn);
    if (source.width == destination.width) {
        // One source column per destination column: each row is one run.
        ForRowBands(static_cast<int>(endRow - firstRow), count * 3, [&](int first, int last) {
            for (int64_t i = firstRow + first; i < firstRow + last; ++i) {
                const auto [row, to] = rowAt(i);
                const uint8_t* from = row + (source.x + firstColumn) * 3;
                if (picture.blueFirst) {
                    CopyExchanged(from, to, count);
                } else {
                    std::memcpy(to, from, count * 3);
                }
            }
        });
        return true;
    }
    std::vector<ptrdiff_t> columnOffset(count);
    for (int64_t j = firstColumn; j < endColumn; ++j) {
        columnOffset[static_cast<size_t>(j - firstColumn)] = (source.x + j * source.width / destination.width) * 3;
    }
    for (int64_t i = firstRow; i < endRow; ++i) {
        auto [from, to] = rowAt(i);
        for (const ptrdiff_t offset : columnOffset) {
            to[0] = from[offset + red];
            to[1] = from[offset + 1];
            to[2] = from[offset + blue];
            to += 3;
        }
    }
    return true;
}

}  // namespace zub::platform::headless
