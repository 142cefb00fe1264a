/*
 * Runs a ViewerCore without a window, on a clock that moves only when the host calls Advance. Each
 * due timer ticks the core, which reaches back through the ViewerWindow overrides to start or stop
 * its pan timer and to draw into m_canvas. No real time passes, so the tick times depend only on
 * the calls made.
 */
#include "canvas_viewer.h"

#include <resource.h>

#include <algorithm>

#include "display_mode.h"

namespace zub {

namespace {

constexpr int64_t kTimerPeriodMs = 33;
// The identifier StartPanTimer gives, as the window's timer 1 has.
constexpr int32_t kPanTimerId = 1;

}  // namespace

CanvasViewer::CanvasViewer(Size size, Renderer renderer, bool surface)
    : m_canvas(size), m_surface(surface), m_frameTimerDue(kTimerPeriodMs) {
    m_core.Start();
    m_core.SetRenderer(renderer);
    m_core.m_bSurfaceMode = surface;
}

// Called in the destructor's body, while the canvas and the overrides still exist for the core to
// use.
CanvasViewer::~CanvasViewer() { m_core.End(); }

bool CanvasViewer::Command(int32_t id) {
    if (const DisplayModeEntry* mode = DisplayModeCommanded(id)) {
        m_core.EnterMode(mode->mode);
        return true;
    }
    switch (id) {
        case ID_AUTOPAN_ON: m_core.OnAutoPanOn(); return true;
        case ID_AUTOPAN_OFF: m_core.OnAutoPanOff(); return true;
        case ID_RESET_VIEW: m_core.OnResetView(); return true;
        case ID_VIEW_FULL_SCREEN: m_core.OnFullScreen(); return true;
        default: return false;
    }
}

// A negative step counts as 0. Advance(100) on a new viewer ticks at 33, 66 and 99 and ends at
// 100; the next frame tick is due at 132.
void CanvasViewer::Advance(int32_t milliseconds) {
    const int64_t until = m_now + std::max(milliseconds, 0);
    for (;;) {
        // The timer due first ticks first; the frame timer where both are due.
        const bool pan = m_panTimerDue && *m_panTimerDue < m_frameTimerDue;
        const int64_t due = pan ? *m_panTimerDue : m_frameTimerDue;
        if (due > until) break;
        // The clock stands at the due time during the tick, so a pan timer started by the tick
        // counts from there and not from the end of the step.
        m_now = due;
        if (pan) {
            *m_panTimerDue += kTimerPeriodMs;
        } else {
            m_frameTimerDue += kTimerPeriodMs;
        }
        // The due time has already moved on, so stopping or restarting the pan timer within the
        // tick is not overwritten afterwards.
        m_core.Tick();
    }
    m_now = until;
}

int32_t CanvasViewer::StartPanTimer() {
    // Starting it again while it runs restarts the 33 ms wait.
    m_panTimerDue = m_now + kTimerPeriodMs;
    return kPanTimerId;
}

void CanvasViewer::StopTimer(int32_t id) {
    if (id == kPanTimerId) m_panTimerDue.reset();
}

void CanvasViewer::DrawBitmap(const uint8_t* bits, int32_t srcWidth, int32_t srcHeight, int32_t x, int32_t y,
                              int32_t dstWidth, int32_t dstHeight) {
    m_canvas.DrawBitmap(bits, srcWidth, srcHeight, x, y, dstWidth, dstHeight);
}

bool CanvasViewer::DrawSurface(const uint8_t* bgr, Size source, int32_t x, int32_t y, Size destination) {
    m_canvas.DrawTopDown(bgr, source, x, y, destination);
    return true;
}

}  // namespace zub
