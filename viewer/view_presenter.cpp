// Drawing finished images into the viewer window: through DrawDib as a
// bottom-up bitmap, or through the display library's surface presenter.
#include <platform/graphics.h>

#include "fisheye_dlg.h"
#include "layout.h"

namespace zub {

using namespace platform;

namespace {

// The surface format the colour converter produces.
constexpr int32_t kSurfaceFormat = 6;

}  // namespace

void CFishEyeDlg::DrawView(const uint8_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y, bool surface) {
    Present(pixels, {width, height}, x, y, {width, height}, surface);
}

void CFishEyeDlg::DrawStretchedView(const uint8_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y,
                                    bool surface) {
    Present(pixels, ViewSize(), x, y, {width, height}, surface);
}

void CFishEyeDlg::Present(const uint8_t* pixels, Size source, int32_t x, int32_t y, Size destination, bool surface) {
    if (!pixels || source.width <= 0 || source.height <= 0) return;
    const std::size_t bytes = static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height) * 3;
    m_presentScratch.Reserve(bytes);
    if (surface && m_pColor.get()) {
        FlipFrame(pixels, m_presentScratch.get(), source.width, source.height, false);
        if (PresentSurface(m_presentScratch.get(), source, x, y, destination)) return;
    }
    // Rows reversed and bytes exchanged: the bottom-up bitmap DrawDib takes.
    FlipFrame(pixels, m_presentScratch.get(), source.width, source.height, true);
    DrawBitmap(m_presentScratch.get(), source.width, source.height, x, y, destination.width, destination.height);
}

bool CFishEyeDlg::PresentSurface(const uint8_t* bgr, Size source, int32_t x, int32_t y, Size destination) {
    ColorConverter* converter = m_pColor.get();
    if (!converter) return false;
    m_convertScratch.Reserve(static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height) * 3);
    converter->Convert(bgr, m_convertScratch.get(), source.width, source.height);
    m_state.rcDraw = {x, y, x + destination.width, y + destination.height};
    int32_t error = kDDrawOk;
    m_ddraw.Draw(GetSafeHwnd(), m_convertScratch.get(), source.width, source.height, kSurfaceFormat, &m_state.rcDraw,
                 false, 0, &error);
    // No presenter could be made for this view: the bitmap path draws it. A
    // failed upload or presentation keeps the presenter for the next draw.
    return error < kDDrawNoPresenter || error > kDDrawSurfaceFailed;
}

void CFishEyeDlg::DrawBitmap(const uint8_t* bits, int32_t srcWidth, int32_t srcHeight, int32_t x, int32_t y,
                             int32_t dstWidth, int32_t dstHeight) {
    const BitmapInfoHeader header = Bitmap24Header(srcWidth, srcHeight);
    WindowDC dc(GetSafeHwnd());
    DrawDibDraw(m_hDrawDib, dc.Get(), x, y, dstWidth, dstHeight, &header, bits, 0, 0, srcWidth, srcHeight, 0);
}

}  // namespace zub
