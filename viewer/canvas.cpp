/*
 * Draws blue-first bitmaps into a red-first picture in memory, with nearest-neighbour scaling and
 * clipping. Both draw calls describe their source as a pointer to its top row and a signed step to
 * the next, so Stretch need not know which way up it is stored. Stretch finds the visible part and
 * hands its rows to ParallelBands. Because scaled draws share m_columns, two draws on one canvas
 * must not overlap in time.
 */
#include "canvas.h"

#include <zubfisheye/engine.h>

#include <algorithm>

namespace zub {

// The buffer is sized from m_size, already reduced to 0 x 0 for a size without area, so m_size
// must stay declared before m_rgb.
Canvas::Canvas(Size size)
    : m_size(size.width > 0 && size.height > 0 ? size : Size{0, 0}),
      m_rgb(static_cast<std::size_t>(m_size.width) * static_cast<std::size_t>(m_size.height) * 3) {}

void Canvas::DrawBitmap(const uint8_t* bits, int32_t srcWidth, int32_t srcHeight, int32_t x, int32_t y,
                        int32_t dstWidth, int32_t dstHeight) {
    if (!bits || srcWidth <= 0 || srcHeight <= 0) return;
    // Rounds up to a multiple of 4: a width of 5 has 15 bytes of pixels and a stride of 16.
    const std::ptrdiff_t stride = (static_cast<std::ptrdiff_t>(srcWidth) * 3 + 3) / 4 * 4;
    // The top row is stored last, so drawing starts there and steps backwards.
    Stretch(bits + (srcHeight - 1) * stride, -stride, {srcWidth, srcHeight}, x, y, {dstWidth, dstHeight});
}

void Canvas::DrawTopDown(const uint8_t* bgr, Size source, int32_t x, int32_t y, Size destination) {
    if (!bgr || source.width <= 0 || source.height <= 0) return;
    Stretch(bgr, static_cast<std::ptrdiff_t>(source.width) * 3, source, x, y, destination);
}

uint8_t* Canvas::RowsAt(int32_t x, int32_t y, Size size, std::ptrdiff_t* stride) {
    // Summed in 64 bits so that a large x or y cannot overflow and pass as inside.
    const bool inside = size.width > 0 && size.height > 0 && x >= 0 && y >= 0 &&
                        int64_t{x} + size.width <= m_size.width && int64_t{y} + size.height <= m_size.height;
    // The stride is left unset here; otherwise it is that of the whole picture, not of the
    // rectangle.
    if (!inside) return nullptr;
    *stride = static_cast<std::ptrdiff_t>(m_size.width) * 3;
    return m_rgb.data() + (static_cast<std::size_t>(y) * m_size.width + x) * 3;
}

void Canvas::Stretch(const uint8_t* topRow, std::ptrdiff_t rowStep, Size source, int32_t x, int32_t y,
                     Size destination) {
    if (destination.width <= 0 || destination.height <= 0) return;
    // The visible part of the destination, relative to its corner.
    const int64_t firstColumn = std::max<int64_t>(0, -int64_t{x});
    // On a picture 50 wide, a destination 100 wide at x = -10 shows columns 10 up to, not
    // including, 60.
    const int64_t endColumn = std::min<int64_t>(destination.width, int64_t{m_size.width} - x);
    const int64_t firstRow = std::max<int64_t>(0, -int64_t{y});
    const int64_t endRow = std::min<int64_t>(destination.height, int64_t{m_size.height} - y);
    if (firstColumn >= endColumn || firstRow >= endRow) return;
    const auto count = static_cast<std::size_t>(endColumn - firstColumn);
    // The division comes before the multiplication by rowStep so that the result falls on a whole
    // row: 4 rows stretched to 8 give row 2 for i = 5.
    const auto sourceRow = [&](int64_t i) { return topRow + i * source.height / destination.height * rowStep; };
    const auto target = [&](int64_t i) {
        return &m_rgb[static_cast<std::size_t>(((y + i) * m_size.width + x + firstColumn) * 3)];
    };
    const int rows = static_cast<int>(endRow - firstRow);
    if (source.width == destination.width) {
        // One source column per destination column: each row is one run, its
        // bytes exchanged as FlipFrame exchanges them.
        ParallelBands(rows, count, [&](int first, int last) {
            for (int64_t i = firstRow + first; i < firstRow + last; ++i)
                FlipFrame(sourceRow(i) + firstColumn * 3, target(i), static_cast<int>(count), 1, false);
        });
        return;
    }
    // The table is complete before the bands start, and they only read it. With 4 columns
    // stretched to 8, column 5 takes source column 2, byte 6.
    m_columns.resize(count);
    for (int64_t j = firstColumn; j < endColumn; ++j)
        m_columns[static_cast<std::size_t>(j - firstColumn)] = j * source.width / destination.width * 3;
    ParallelBands(rows, count, [&](int first, int last) {
        for (int64_t i = firstRow + first; i < firstRow + last; ++i) {
            const uint8_t* row = sourceRow(i);
            uint8_t* to = target(i);
            for (const std::ptrdiff_t from : m_columns) {
                to[0] = row[from + 2];
                to[1] = row[from + 1];
                to[2] = row[from];
                to += 3;
            }
        }
    });
}

}  // namespace zub
