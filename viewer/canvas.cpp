#include "canvas.h"

#include <algorithm>

namespace zub {

Canvas::Canvas(Size size)
    : m_size(size.width > 0 && size.height > 0 ? size : Size{0, 0}),
      m_rgb(static_cast<std::size_t>(m_size.width) * static_cast<std::size_t>(m_size.height) * 3) {}

void Canvas::DrawBitmap(const uint8_t* bits, int32_t srcWidth, int32_t srcHeight, int32_t x, int32_t y,
                        int32_t dstWidth, int32_t dstHeight) {
    if (!bits || srcWidth <= 0 || srcHeight <= 0) return;
    const std::ptrdiff_t stride = (static_cast<std::ptrdiff_t>(srcWidth) * 3 + 3) / 4 * 4;
    Stretch(bits + (srcHeight - 1) * stride, -stride, {srcWidth, srcHeight}, x, y, {dstWidth, dstHeight});
}

void Canvas::DrawTopDown(const uint8_t* bgr, Size source, int32_t x, int32_t y, Size destination) {
    if (!bgr || source.width <= 0 || source.height <= 0) return;
    Stretch(bgr, static_cast<std::ptrdiff_t>(source.width) * 3, source, x, y, destination);
}

void Canvas::Stretch(const uint8_t* topRow, std::ptrdiff_t rowStep, Size source, int32_t x, int32_t y,
                     Size destination) {
    if (destination.width <= 0 || destination.height <= 0) return;
    // The visible part of the destination, relative to its corner.
    const int64_t firstColumn = std::max<int64_t>(0, -int64_t{x});
    const int64_t endColumn = std::min<int64_t>(destination.width, int64_t{m_size.width} - x);
    const int64_t firstRow = std::max<int64_t>(0, -int64_t{y});
    const int64_t endRow = std::min<int64_t>(destination.height, int64_t{m_size.height} - y);
    for (int64_t i = firstRow; i < endRow; ++i) {
        const uint8_t* row = topRow + i * source.height / destination.height * rowStep;
        uint8_t* to = &m_rgb[static_cast<std::size_t>(((y + i) * m_size.width + x + firstColumn) * 3)];
        for (int64_t j = firstColumn; j < endColumn; ++j, to += 3) {
            const uint8_t* from = row + j * source.width / destination.width * 3;
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
}

}  // namespace zub
