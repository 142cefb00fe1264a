/*
 * Copies a window's client area from the screen into memory and compares or measures the pixels.
 * CaptureClient blits through two small owners of GDI objects, then repacks the bitmap into
 * tightly packed RGB rows, which the Pixels methods rely on. A failed capture gives an empty
 * picture of size 0, so callers have to check the width.
 */
#include "screen.h"

#include <synthcam/synthetic_camera.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zub::test {

namespace {

// A null window asks for the context of the whole screen, so a capture shows what is really
// visible, including anything lying over the window.
class ScreenDC {
public:
    ScreenDC() : m_hdc(::GetDC(nullptr)) {}
    ~ScreenDC() {
        if (m_hdc != nullptr) ::ReleaseDC(nullptr, m_hdc);
    }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC Get() const { return m_hdc; }

private:
    HDC m_hdc;
};

// A memory context with a top-down 24-bit bitmap selected into it.
class DibCanvas {
public:
    DibCanvas(HDC compatible, int width, int height)
        : m_hdc(::CreateCompatibleDC(compatible)), m_bitmap(nullptr), m_previous(nullptr) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes the bitmap top-down, so row 0 of the bits is the top line.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        m_bitmap = ::CreateDIBSection(m_hdc, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        // A non-null m_previous means that context, bitmap and selection all succeeded; Ready
        // relies on it.
        if (m_hdc != nullptr && m_bitmap != nullptr) m_previous = ::SelectObject(m_hdc, m_bitmap);
    }
    ~DibCanvas() {
        // The bitmap has to leave the context first, because GDI does not delete a bitmap that is
        // still selected.
        if (m_previous != nullptr) ::SelectObject(m_hdc, m_previous);
        if (m_bitmap != nullptr) ::DeleteObject(m_bitmap);
        if (m_hdc != nullptr) ::DeleteDC(m_hdc);
    }
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;
    bool Ready() const { return m_previous != nullptr; }
    HDC Get() const { return m_hdc; }
    const uint8_t* Bits() const { return static_cast<const uint8_t*>(m_bits); }

private:
    HDC m_hdc;
    HBITMAP m_bitmap;
    HGDIOBJ m_previous;
    void* m_bits = nullptr;
};

}  // namespace

Rect4 Pixels::Clip(Rect4 r) const {
    const int left = std::max(r.x, 0), top = std::max(r.y, 0);
    const int right = std::min(r.x + r.width, width), bottom = std::min(r.y + r.height, height);
    // For a picture 100 wide, x = 90 with width 20 is cut to width 10, and x = 120 would give -20,
    // which becomes 0.
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

COLORREF Pixels::ColourAt(int x, int y) const {
    const uint8_t* p = At(x, y);
    return RGB(p[0], p[1], p[2]);
}

std::vector<double> Pixels::Hues(Rect4 r) const {
    std::vector<double> hues;
    r = Clip(r);
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            const uint8_t* p = At(x, y);
            if (synth::IsSaturated(p[0], p[1], p[2])) hues.push_back(synth::HueOf(p[0], p[1], p[2]));
        }
    return hues;
}

double Pixels::ShareOtherThan(Rect4 r, COLORREF colour) const {
    // Contains also rejects empty rectangles, so the division below never has a zero divisor.
    if (!Contains(r)) return -1;
    int other = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) other += ColourAt(x, y) != colour;
    return static_cast<double>(other) / (static_cast<double>(r.width) * r.height);
}

bool Pixels::SameAs(const Pixels& other, Rect4 r) const {
    if (!Contains(r) || !other.Contains(r)) return false;
    for (int y = r.y; y < r.y + r.height; ++y)
        if (std::memcmp(At(r.x, y), other.At(r.x, y), static_cast<std::size_t>(r.width) * 3) != 0) return false;
    return true;
}

Pixels CaptureClient(HWND hWnd) {
    Pixels pixels;
    RECT client{};
    POINT origin{0, 0};
    if (!::GetClientRect(hWnd, &client) || !::ClientToScreen(hWnd, &origin)) return pixels;
    const int width = client.right, height = client.bottom;
    ScreenDC screen;
    DibCanvas canvas(screen.Get(), width, height);
    if (width <= 0 || height <= 0 || !canvas.Ready()) return pixels;
    // Source coordinates are the client origin in screen coordinates. The GdiFlush after it
    // completes batched drawing before the bits are read directly.
    if (!::BitBlt(canvas.Get(), 0, 0, width, height, screen.Get(), origin.x, origin.y, SRCCOPY)) return pixels;
    ::GdiFlush();
    // Bitmap rows are padded to four bytes: width 5 needs 15 bytes and takes 16.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3);
    pixels.width = width;
    pixels.height = height;
    pixels.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const uint8_t* s = canvas.Bits() + y * stride;
        uint8_t* d = pixels.rgb.data() + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x, s += 3, d += 3) {
            // The bitmap stores blue, green, red; Pixels wants red first.
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
    return pixels;
}

}  // namespace zub::test
