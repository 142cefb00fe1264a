// The viewer window's two drawing paths: DrawDib of a bottom-up bitmap, or
// the display library's surface presenter after its colour conversion.
#include <platform/graphics.h>

#include "fisheye_dlg.h"

namespace zub {

using namespace platform;

namespace {

// The surface format the colour converter produces.
constexpr int32_t kSurfaceFormat = 6;

}  // namespace

bool CFishEyeDlg::HasSurfacePath() const { return m_pColor.get() != nullptr; }

bool CFishEyeDlg::DrawSurface(const uint8_t* bgr, Size source, int32_t x, int32_t y, Size destination) {
    ColorConverter* converter = m_pColor.get();
    if (!converter) return false;
    m_convertScratch.Reserve(static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height) * 3);
    converter->Convert(bgr, m_convertScratch.get(), source.width, source.height);
    m_rcDraw = {x, y, x + destination.width, y + destination.height};
    int32_t error = kDDrawOk;
    m_ddraw.Draw(GetSafeHwnd(), m_convertScratch.get(), source.width, source.height, kSurfaceFormat, &m_rcDraw, false,
                 0, &error);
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
