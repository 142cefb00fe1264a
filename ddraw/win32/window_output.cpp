// Drawing into real windows with GDI.
#include "window_output.h"

#include <windows.h>

#include <cstddef>
#include <vector>

namespace zub::ddraw {

bool IsLiveWindow(ZB_HWND window) { return ::IsWindow(window) != FALSE; }

bool StretchToWindow(ZB_HWND window, const ZB_RECT& destination, const uint8_t* rgbTopDown, int32_t width,
                     int32_t height) {
    // A top-down 24-bit bitmap: blue-green-red rows padded to whole 4-byte units.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3);
    // Starts zeroed, so the padding at the end of each row is 0. A width of 5 needs 15 bytes and
    // gets a stride of 16.
    std::vector<uint8_t> bits(stride * static_cast<std::size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        // Source rows are packed without padding, so the two row offsets differ and are worked out
        // separately.
        const uint8_t* s = rgbTopDown + static_cast<std::size_t>(y) * width * 3;
        uint8_t* d = bits.data() + static_cast<std::size_t>(y) * stride;
        for (int32_t x = 0; x < width; ++x, s += 3, d += 3) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height tells GDI that the first row in memory is the top one; a positive one
    // would draw the picture upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;

    // This context covers the client area, so the destination is in client coordinates. It must go
    // back through ReleaseDC, which is why the result is checked only after that.
    HDC dc = ::GetDC(window);
    if (!dc) return false;
    // Whole pixels, no blending: the sampling of the bitmap path.
    ::SetStretchBltMode(dc, COLORONCOLOR);
    // Returns the number of lines drawn, 0 on failure.
    const int lines = ::StretchDIBits(dc, destination.left, destination.top, destination.right - destination.left,
                                      destination.bottom - destination.top, 0, 0, width, height, bits.data(), &info,
                                      DIB_RGB_COLORS, SRCCOPY);
    ::ReleaseDC(window, dc);
    return lines > 0;
}

}  // namespace zub::ddraw
