// Finished images handed to the window: as a bottom-up bitmap, or top-down
// through the surface path.
#include "layout.h"
#include "viewer_core.h"

namespace zub {

// Draws finished three-byte-per-pixel images into the window. Both public draws end in Present,
// which reorders the pixels into the shared m_presentScratch and tries the surface path when the
// caller asks for it, otherwise the bitmap path. Callers pass layout coordinates; the layout
// origin is added only in the last step before the window.
void ViewerCore::DrawView(const uint8_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y, bool surface) {
    Present(pixels, {width, height}, x, y, {width, height}, surface);
}

// The source size is ViewSize(), so pixels must hold an image of exactly that size; width and
// height set only the destination.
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
        // When the surface path declines, the scratch is filled again from pixels, because it
        // still holds the surface path's byte and row order.
        if (ShowSurface(m_presentScratch.get(), source, x, y, destination)) return;
    }
    // Rows reversed and bytes exchanged: the bottom-up bitmap DrawDib takes.
    FlipFrame(pixels, m_presentScratch.get(), source.width, source.height, true);
    ShowBitmap(m_presentScratch.get(), source.width, source.height, x, y, destination.width,
                        destination.height);
}

void ViewerCore::ShowBitmap(const uint8_t* bits, int32_t srcWidth, int32_t srcHeight, int32_t x, int32_t y,
                            int32_t dstWidth, int32_t dstHeight) {
    const Position o = m_state.layoutOrigin;
    m_window.DrawBitmap(bits, srcWidth, srcHeight, o.x + x, o.y + y, dstWidth, dstHeight);
}

bool ViewerCore::ShowSurface(const uint8_t* bgr, Size source, int32_t x, int32_t y, Size destination) {
    const Position o = m_state.layoutOrigin;
    return m_window.DrawSurface(bgr, source, o.x + x, o.y + y, destination);
}

}  // namespace zub
