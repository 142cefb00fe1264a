// Drawing services: device contexts, single pixels, and the DrawDib stand-in
// that stretches a bottom-up 24-bit bitmap into a window.
#ifndef ZUB_PLATFORM_GRAPHICS_H
#define ZUB_PLATFORM_GRAPHICS_H

#include <platform/types.h>

#include <cstdint>

namespace zub::platform {

// The window system's 40-byte bitmap information header.
#pragma pack(push, 1)
struct BitmapInfoHeader {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;  // positive: rows bottom-up
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
#pragma pack(pop)
static_assert(sizeof(BitmapInfoHeader) == 40, "bitmap information header is 40 bytes");

// Header of an uncompressed bottom-up 24-bit bitmap of the given size.
BitmapInfoHeader Bitmap24Header(int width, int height);

// A window's drawing context, released when the object goes.
class WindowDC {
public:
    explicit WindowDC(Hwnd hWnd);
    ~WindowDC();
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    Hdc Get() const { return m_hdc; }

private:
    Hwnd m_hWnd;
    Hdc m_hdc;
};

// A paint pass (begin / end painting) on a window.
class PaintDC {
public:
    explicit PaintDC(Hwnd hWnd);
    ~PaintDC();
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    Hdc Get() const { return m_hdc; }

private:
    Hwnd m_hWnd;
    Hdc m_hdc;
    void* m_state;  // the backend's paint record
};

// Colour value 0x00BBGGRR, as the window system packs it.
constexpr uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}
void SetPixel(Hdc hdc, int x, int y, uint32_t colour);

// Asks every window on the screen to repaint, without erasing the background
// (invalidate with no window and no rectangle).
void InvalidateAllWindows();

Hdrawdib DrawDibOpen();
// Draws the source rectangle of a bottom-up 24-bit bitmap stretched into the
// destination rectangle; flags are 0.
bool DrawDibDraw(Hdrawdib hdd, Hdc hdc, int xDst, int yDst, int dxDst, int dyDst, const BitmapInfoHeader* header,
                 const void* bits, int xSrc, int ySrc, int dxSrc, int dySrc, unsigned flags);
bool DrawDibClose(Hdrawdib hdd);

}  // namespace zub::platform

#endif
