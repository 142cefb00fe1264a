// A picture in memory that a viewer core draws into, as it would draw into a
// window: bitmaps stretched nearest-neighbour as the window's DrawDib does,
// clipped to the picture, kept as red, green, blue rows from the top.
#ifndef ZUB_VIEWER_CANVAS_H
#define ZUB_VIEWER_CANVAS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "layout.h"

namespace zub {

class Canvas {
public:
    // A black picture of the size (none for a size without area).
    explicit Canvas(Size size);

    Size PictureSize() const { return m_size; }
    // width x height x 3 bytes, red first, rows from the top.
    const std::vector<uint8_t>& Rgb() const { return m_rgb; }

    // A bottom-up 24-bit bitmap, bytes blue first, rows padded to 4 bytes,
    // stretched into the rectangle: destination pixel (i, j) takes source
    // column j * srcWidth / dstWidth and row i * srcHeight / dstHeight.
    void DrawBitmap(const uint8_t* bits, int32_t srcWidth, int32_t srcHeight, int32_t x, int32_t y, int32_t dstWidth,
                    int32_t dstHeight);
    // Top-down pixels, bytes blue first, stretched likewise.
    void DrawTopDown(const uint8_t* bgr, Size source, int32_t x, int32_t y, Size destination);
    // The picture's rows under a rectangle that lies wholly inside it, for
    // pixels written in place (ViewerWindow::RedFirstRows); null otherwise.
    uint8_t* RowsAt(int32_t x, int32_t y, Size size, std::ptrdiff_t* stride);

private:
    void Stretch(const uint8_t* topRow, std::ptrdiff_t rowStep, Size source, int32_t x, int32_t y, Size destination);

    Size m_size;
    std::vector<uint8_t> m_rgb;
    // The source column of each column drawn, in bytes, kept between draws so
    // that drawing does not allocate.
    std::vector<std::ptrdiff_t> m_columns;
};

}  // namespace zub

#endif
