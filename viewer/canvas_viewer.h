// A viewer core drawing into a picture in memory, on a clock of its own: what
// a host without a window system drives, one per picture it makes, on any
// thread, with no lock shared with any other viewer. Its two 33 ms timers
// tick as the viewer window's do.
#ifndef ZUB_VIEWER_CANVAS_VIEWER_H
#define ZUB_VIEWER_CANVAS_VIEWER_H

#include <cstdint>
#include <optional>

#include "canvas.h"
#include "viewer_core.h"
#include "viewer_window.h"

namespace zub {

class CanvasViewer final : private ViewerWindow {
public:
    // Opens the viewer on a black picture of the size, in M1. With `surface`
    // the pictures take the surface path, which here gives the same picture.
    CanvasViewer(Size size, Renderer renderer, bool surface);
    ~CanvasViewer() override;
    CanvasViewer(const CanvasViewer&) = delete;
    CanvasViewer& operator=(const CanvasViewer&) = delete;

    ViewerCore& Core() { return m_core; }
    const ViewerCore& Core() const { return m_core; }
    const Canvas& Picture() const { return m_canvas; }

    // The viewer window's commands that need no dialog (the modes, AutoPan,
    // Reset View, Full Screen); false, doing nothing, for any other.
    bool Command(int32_t id);
    // The clock moves on; each timer that falls due ticks the core.
    void Advance(int32_t milliseconds);

private:
    Size ClientSize() const override { return m_canvas.PictureSize(); }
    int32_t StartPanTimer() override;
    void StopTimer(int32_t id) override;
    void InvalidateAll() override {}
    // The picture keeps its size: a host that wants another makes another viewer.
    void Maximize() override {}
    void Move(int32_t, int32_t, int32_t, int32_t) override {}
    void DrawBitmap(const uint8_t* bits, int32_t srcWidth, int32_t srcHeight, int32_t x, int32_t y, int32_t dstWidth,
                    int32_t dstHeight) override;
    bool HasSurfacePath() const override { return m_surface; }
    bool DrawSurface(const uint8_t* bgr, Size source, int32_t x, int32_t y, Size destination) override;
    uint8_t* RedFirstRows(int32_t x, int32_t y, Size size, std::ptrdiff_t* stride) override {
        return m_canvas.RowsAt(x, y, size, stride);
    }

    Canvas m_canvas;
    bool m_surface;
    ViewerCore m_core{*this};
    // Virtual time in milliseconds, and when each timer next falls due.
    int64_t m_now = 0;
    int64_t m_frameTimerDue;
    std::optional<int64_t> m_panTimerDue;
};

}  // namespace zub

#endif
