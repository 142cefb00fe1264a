// Finished images handed to the window: as a bottom-up bitmap, or top-down
// through the surface path.
#include "layout.h"
#include "viewer_core.h"

namespace zub {

void ViewerCore::DrawView(const uint8_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y, bool surface) {
    Present(pixels, {width, height}, x, y, {width, height}, surface);
}

void ViewerCore::DrawStretchedView(const uint8_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y,
                                   bool surface) {
    Present(pixels, ViewSize(), x, y, {width, height}, surface);
}

void ViewerCore::Present(const uint8_t* pixels, Size source, int32_t x, int32_t y, Size destination, bool surface) {
    if (!pixels || source.width <= 0 || source.height <= 0) return;
    const std::size_t bytes = static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height) * 3;
    m_presentScratch.Reserve(bytes);
    if (surface && m_window.HasSurfacePath()) {
        FlipFrame(pixels, m_presentScratch.get(), source.width, source.height, false);
        if (m_window.DrawSurface(m_presentScratch.get(), source, x, y, destination)) return;
    }
    // Rows reversed and bytes exchanged: the bottom-up bitmap DrawDib takes.
    FlipFrame(pixels, m_presentScratch.get(), source.width, source.height, true);
    m_window.DrawBitmap(m_presentScratch.get(), source.width, source.height, x, y, destination.width,
                        destination.height);
}

}  // namespace zub
