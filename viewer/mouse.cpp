// The left button pans and tilts the views, the wheel zooms them; the mode
// says what a press, a drag and the wheel reach.
#include <algorithm>

#include "display_mode.h"
#include "viewer_core.h"

namespace zub {

bool ViewerCore::LButtonDown(int32_t x, int32_t y) {
    if (!m_pFrame) return false;
    ViewerState& s = m_state;
    // The modes take points on their layout.
    x -= s.layoutOrigin.x;
    y -= s.layoutOrigin.y;
    const DisplayMode* const mode = DisplayModeOf(s.mode);
    s.lButtonDown = true;
    if (mode && !mode->Interactive()) return true;
    s.dragging = true;
    s.down = {x, y};
    if (mode) mode->Press(*this);
    if (mode && s.activeView == View::k6) {
        // Frames go on through the frame timer, which starts this one again.
        s.autoPan = false;
        m_window.StopTimer(s.panTimer);
    }
    ExtractView(m_pCut0.get(), m_pRotated.get(), s.cur.x, s.cur.y);
    return true;
}

bool ViewerCore::LButtonUp() {
    m_state.dragging = false;
    m_state.lButtonDown = false;
    return true;
}

bool ViewerCore::MouseMove(int32_t x, int32_t y) {
    ViewerState& s = m_state;
    x -= s.layoutOrigin.x;
    y -= s.layoutOrigin.y;
    const DisplayMode* const mode = DisplayModeOf(s.mode);
    if ((s.dragging || s.lButtonDown) && mode && mode->Interactive()) {
        s.cur = mode->Drag(*this, x - s.last.x, y - s.last.y, x, y);
        if (s.hitView != View::kNone) RedrawDraggedView(s.hitView);
    }
    s.last = {x, y};
    return true;
}

namespace {

// Horizontal drag only matters modulo a turn of 640 units: an accumulated
// drag that grows beyond a million turns sheds whole turns (its sign kept), so
// that no number of drags overflows it.
int32_t AccumulateTurns(int32_t drag, int32_t dx) {
    constexpr int64_t kTurn = 640, kFold = kTurn * 1000000;
    int64_t sum = int64_t{drag} + dx;
    if (sum > kFold || sum < -kFold) sum %= kTurn;
    return static_cast<int32_t>(sum);
}

}  // namespace

// The drag of the view pressed on: its accumulated drag grows by the move,
// with the vertical part held within [lowest, highest]; the result is the base
// the drag is measured from.
Position ViewerCore::TakeDrag(View v, int32_t dx, int32_t dy, Position home, int32_t lowest, int32_t highest) {
    ViewerState& s = m_state;
    Position& drag = s.views[v].drag;
    s.activeView = v;
    drag.x = AccumulateTurns(drag.x, dx);
    drag.y += dy;
    if (s.hitView != v) {
        s.panoPick = false;
        s.offset = {0, 0};
    }
    const Position base = s.panoPick ? s.pick : home;
    // Drag beyond a limit is not stored, so turning back moves at once.
    if (drag.y > highest) {
        drag.y = highest;
    } else if (drag.y < lowest) {
        drag.y = lowest;
    }
    s.offset = drag;
    s.hitView = v;
    return base;
}

void ViewerCore::RedrawDraggedView(View view) {
    ViewerState& s = m_state;
    ByteBuffer& cut = view == View::k4 ? m_pCut2 : m_pCut0;
    ByteBuffer& image = view == View::k1   ? m_pView1
                        : view == View::k3 ? m_pView3
                        : view == View::k4 ? m_pView4
                                           : m_pView6;
    bool made = true;
    if (OnePass()) {
        AimDirectView(view, s.cur);
    } else if (view == View::k6) {
        made = RenderView6(s.cur);
    } else {
        ExtractView(cut.get(), m_pRotated.get(), s.cur.x, s.cur.y);
        made = ZoomView(image, cut, s.views[view].zoom);
    }
    // The view's image, drawn as its mode draws it, to the placement.
    const DisplayMode* const mode = DisplayModeOf(s.mode);
    const auto draw = [&](Placement at) {
        if (OnePass()) {
            DrawDirectView(view, mode->DirectImage(at, ViewSize()), at);
        } else if (made && at.width == ViewSize().width && at.height == ViewSize().height) {
            DrawView(image.get(), at.width, at.height, at.x, at.y, m_bSurfaceMode);
        } else if (made) {
            DrawStretchedView(image.get(), at.width, at.height, at.x, at.y, m_bSurfaceMode);
        }
    };
    const std::optional<Placement> at = mode ? mode->PlacementOf(view, s) : std::nullopt;
    if (!at) return;
    draw(*at);
    // View 6's position stays AutoPan's until AutoPanTick takes the drag over.
    if (view != View::k6) s.views[view].position = s.cur;
}

bool ViewerCore::MouseWheel(int32_t delta) {
    ViewerState& s = m_state;
    const DisplayMode* const mode = DisplayModeOf(s.mode);
    if (mode && !mode->Interactive()) return false;
    const int32_t step = delta / 120;
    const std::span<const View> shown = mode ? mode->Shown() : std::span<const View>{};
    if (std::find(shown.begin(), shown.end(), s.hitView) != shown.end()) {
        s.views[s.hitView].zoom += step;
        // Every view the mode shows is held to the zoom steps there are.
        for (const View v : shown) {
            int32_t& zoom = s.views[v].zoom;
            if (delta > 0 && zoom > 28) zoom = 28;
            if (delta <= 0 && zoom < 0) zoom = 0;
        }
    }
    if (m_pFrame) ExtractView(m_pCut0.get(), m_pRotated.get(), s.cur.x, s.cur.y);
    return true;
}

}  // namespace zub
