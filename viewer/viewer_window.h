// What the viewer core asks of the window it draws into: its client size, its
// second frame timer, repaint and placement requests, and the two drawing
// paths. The viewer dialog gives a real or headless window; a host without a
// window system gives a canvas in memory.
#ifndef ZUB_VIEWER_VIEWER_WINDOW_H
#define ZUB_VIEWER_VIEWER_WINDOW_H

#include <cstddef>
#include <cstdint>

#include "layout.h"

namespace zub {

class ViewerWindow {
public:
    virtual ~ViewerWindow() = default;

    virtual Size ClientSize() const = 0;
    // (Re)starts the 33 ms timer that every processed frame restarts; returns
    // its identifier, 0 when it could not be started.
    virtual int32_t StartPanTimer() = 0;
    virtual void StopTimer(int32_t id) = 0;
    // The repaint request of the mode commands: every window, no erase.
    virtual void InvalidateAll() = 0;
    virtual void Maximize() = 0;
    virtual void Move(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    // Draws a bottom-up 24-bit bitmap (bytes blue first) of srcWidth x
    // srcHeight stretched into the rectangle (x, y, dstWidth, dstHeight).
    virtual void DrawBitmap(const uint8_t* bits, int32_t srcWidth, int32_t srcHeight, int32_t x, int32_t y,
                            int32_t dstWidth, int32_t dstHeight) = 0;
    // Whether the surface path can draw at all.
    virtual bool HasSurfacePath() const = 0;
    // Draws top-down pixels, bytes blue first, through the surface path;
    // false when the bitmap path must draw them instead.
    virtual bool DrawSurface(const uint8_t* bgr, Size source, int32_t x, int32_t y, Size destination) = 0;
    // A window that keeps its picture in memory as red, green, blue rows
    // from the top gives where a picture of `size` drawn one to one at
    // (x, y) goes, when it lies wholly inside: the first row, and in *stride
    // the step to the next. A picture written there shows as either drawing
    // path would show it. Null for any other window or picture.
    virtual uint8_t* RedFirstRows(int32_t /*x*/, int32_t /*y*/, Size /*size*/, std::ptrdiff_t* /*stride*/) {
        return nullptr;
    }
};

}  // namespace zub

#endif
