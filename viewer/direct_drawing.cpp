// The one-pass renderer: every picture of a mode sampled once from the host
// frame's copy straight into the rows that are drawn, through maps composed
// of the whole chain and rebuilt only when a picture's geometry changes.
#include <cstring>

#include "viewer_core.h"
#include "layout.h"

namespace zub {

namespace {

constexpr uint8_t kMidGrey = 128;

}  // namespace

void ViewerCore::ConfigureDirectLaw() {
    m_direct.law.Configure({m_nCenterRow, m_nCenterCol, m_nRadius, m_nRadiusV}, m_nFrameWidth, m_nFrameHeight);
    ++m_direct.lawBuild;
}

void ViewerCore::AimDirectView(View view, Position at) {
    if (const std::optional<ViewWindow> window = ViewWindowAt(at)) m_direct[view].window = window;
}

void ViewerCore::AimDirectView6() {
    if (m_view6Due) {
        AimDirectView(View::k6, *m_view6Due);
        m_view6Due.reset();
    } else if (!m_direct.view6.window) {
        AimDirectView(View::k6, m_state.views.view6.position);
    }
}

void ViewerCore::DrawDirectView(View view, Size image, Placement at) {
    DirectView& v = m_direct[view];
    // A view that never took a window shows the empty cut it would be zoomed from.
    if (!v.window) return PresentFill(at, 0);
    const ViewChain chain{*v.window, m_state.views[view].zoom, image.width, image.height, at.width, at.height};
    PresentDirect(v.picture.For(m_direct.law, m_direct.lawBuild, chain), at);
}

PanoramaChain ViewerCore::PanoramaPicture(int32_t firstColumn, Size source, Placement at) const {
    // The panorama unwraps about the circle the law was configured for.
    return {m_direct.law.CentreRow(), m_direct.law.CentreCol(), source.width, source.height, firstColumn,
            m_nRadius - 1, -1, at.width, at.height};
}

void ViewerCore::DrawDirectPanorama(DirectPicture<PanoramaChain>& picture, const PanoramaChain& chain, Placement at,
                                     bool usable) {
    if (!usable) return PresentFill(at, kMidGrey);
    PresentDirect(picture.For(m_direct.law, m_direct.lawBuild, chain), at);
}

void ViewerCore::PresentDirect(DirectMap& map, Placement at) {
    if (map.Empty() || !m_pFrame || map.FrameWidth() != m_nFrameWidth || map.FrameHeight() != m_nFrameHeight) return;
    const Size size = {at.width, at.height};
    const auto sample = [&](uint8_t* first, std::ptrdiff_t stride, bool redFirst) {
        if (m_frameColours) {
            map.SampleYuv420(m_pFrameYuv.get(), *m_frameColours, first, stride, redFirst, m_frameLuma);
        } else {
            map.Sample(m_pFrame.get(), first, stride, redFirst);
        }
    };
    // A picture in memory is written in place, with no bitmap between.
    const Position o = m_state.layoutOrigin;
    std::ptrdiff_t pictureStride = 0;
    if (uint8_t* picture = m_window.RedFirstRows(o.x + at.x, o.y + at.y, size, &pictureStride))
        return sample(picture, pictureStride, true);
    // The host's bytes are blue first, as the surface and the bitmap take them.
    const std::size_t rowBytes = static_cast<std::size_t>(at.width) * 3;
    m_presentScratch.Reserve(rowBytes * static_cast<std::size_t>(at.height));
    uint8_t* rows = m_presentScratch.get();
    if (m_bSurfaceMode && m_window.HasSurfacePath()) {
        sample(rows, static_cast<std::ptrdiff_t>(rowBytes), false);
        if (ShowSurface(rows, size, at.x, at.y, size)) return;
    }
    sample(rows + rowBytes * (at.height - 1), -static_cast<std::ptrdiff_t>(rowBytes), false);
    ShowBitmap(rows, at.width, at.height, at.x, at.y, at.width, at.height);
}

void ViewerCore::PresentFill(Placement at, uint8_t value) {
    const Position o = m_state.layoutOrigin;
    FillClient({o.x + at.x, o.y + at.y, at.width, at.height}, value);
}

void ViewerCore::FillClient(Placement at, uint8_t value) {
    if (at.width <= 0 || at.height <= 0) return;
    // Rows of any width: the bitmap path reads them padded to whole 32-bit
    // words, so the fill covers the padded rows too.
    const std::size_t row = (static_cast<std::size_t>(at.width) * 3 + 3) / 4 * 4;
    const std::size_t bytes = row * static_cast<std::size_t>(at.height);
    m_presentScratch.Reserve(bytes);
    std::memset(m_presentScratch.get(), value, bytes);
    const Size size = {at.width, at.height};
    if (m_bSurfaceMode && m_window.DrawSurface(m_presentScratch.get(), size, at.x, at.y, size)) return;
    m_window.DrawBitmap(m_presentScratch.get(), at.width, at.height, at.x, at.y, at.width, at.height);
}

}  // namespace zub
