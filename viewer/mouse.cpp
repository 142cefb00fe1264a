// The left button pans and tilts the views, the wheel zooms them, and in M2 a
// press on the panorama strip aims the view pressed before.
#include "hit_test.h"
#include "viewer_core.h"

namespace zub {

namespace {

bool IsView(View view) { return view != View::kNone; }

// What a view's drag starts from without a pick: in M1 the home positions of
// views 1, 3 and 4, while view 6 moves relative to the AutoPan position; in M2
// fixed homes of views 1 and 6.
Position HomeM1(const ViewStates& views, View view) {
    if (view == View::k6) return views.view6.position;
    return view == View::k1 ? kM1View1Home : view == View::k3 ? kM1View3Home : kM1View4Home;
}

Position HomeM2(View view) { return view == View::k1 ? Position{90, 520} : Position{250, 520}; }

// A viewer without area has no strip to measure positions in.
bool HasArea(float sx, float sy) { return sx > 0 && sy > 0; }

int32_t PickFloor(float sy) { return static_cast<int32_t>(kM2PickFloor * static_cast<double>(sy)); }

}  // namespace

bool ViewerCore::LButtonDown(int32_t x, int32_t y) {
    if (!m_pFrame) return false;
    ViewerState& s = m_state;
    s.lButtonDown = true;
    if (s.mode == Mode::kM3) return true;
    s.dragging = true;
    s.down = {x, y};
    if (s.mode == Mode::kM1) {
        HitTestM1();
    } else if (s.mode == Mode::kM2) {
        HitTestM2();
    }
    if ((s.mode == Mode::kM1 || s.mode == Mode::kM2) && s.activeView == View::k6) {
        // Frames go on through the frame timer, which starts this one again.
        s.autoPan = false;
        m_window.StopTimer(s.panTimer);
    }
    ExtractView(m_pCut0.get(), m_pRotated.get(), s.cur.x, s.cur.y);
    if (s.mode == Mode::kM2 && s.panoPick && s.activeView == View::k1) s.views.view1.position = s.cur;
    return true;
}

void ViewerCore::HitTestM1() {
    ViewerState& s = m_state;
    const View v = ViewAt(kM1PressRects, s.down.x, s.down.y, s.scaleX, s.scaleY);
    if (!IsView(v)) return;
    s.activeView = v;
    if (s.hitView != v) s.panoPick = false;
    s.hitView = v;
}

void ViewerCore::HitTestM2() {
    ViewerState& s = m_state;
    const float sx = s.scaleX, sy = s.scaleY;
    if (const View v = ViewAt(kM2Rects, s.down.x, s.down.y, sx, sy); IsView(v)) {
        s.activeView = v;
        s.hitView = v;
        return;
    }
    if (!HasArea(sx, sy) || !kM2Strip.Contains(s.down.x, s.down.y, sx, sy)) return;
    // A pick aims the view pressed before.
    if (static_cast<float>(s.down.y) < kM2PickFloor * sy) s.down.y = PickFloor(sy);
    s.panoPick = true;
    s.cur = {static_cast<int32_t>(s.down.x / sx), static_cast<int32_t>(s.down.y / sy)};
    s.pick = s.down;
    s.offset = {0, 0};
    if (s.activeView == View::k1 || s.activeView == View::k3 || s.activeView == View::k4)
        s.views[s.activeView].drag = {0, 0};
}

bool ViewerCore::LButtonUp() {
    m_state.dragging = false;
    m_state.lButtonDown = false;
    return true;
}

bool ViewerCore::MouseMove(int32_t x, int32_t y) {
    const Position p = {x, y};
    ViewerState& s = m_state;
    if ((s.dragging || s.lButtonDown) && (s.mode == Mode::kM1 || s.mode == Mode::kM2)) {
        const int32_t dx = p.x - s.last.x, dy = p.y - s.last.y;
        s.cur = s.mode == Mode::kM1 ? DragPositionM1(dx, dy, p.x, p.y) : DragPositionM2(dx, dy, p.x, p.y);
        if (IsView(s.hitView)) RedrawDraggedView(s.hitView);
    }
    s.last = p;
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

Position ViewerCore::DragPositionM1(int32_t dx, int32_t dy, int32_t x, int32_t y) {
    ViewerState& s = m_state;
    const float sx = s.scaleX, sy = s.scaleY;
    Position base = {0, 0};
    if (const View v = ViewAt(kM1DragRects, s.down.x, s.down.y, sx, sy); IsView(v)) {
        base = TakeDrag(v, dx, dy, HomeM1(s.views, v), -s.views[v].zoom, 25);
    } else if (kM1Band.Contains(x, y, sx, sy)) {
        base = {x, y};
        s.offset = {0, 0};
    }
    const int32_t X = WrapX(s.offset.x + (s.activeView == View::k6 ? s.views.view6.position.x : base.x));
    return {X, base.y + s.offset.y};
}

Position ViewerCore::DragPositionM2(int32_t dx, int32_t dy, int32_t x, int32_t y) {
    ViewerState& s = m_state;
    const float sx = s.scaleX, sy = s.scaleY;
    if (!HasArea(sx, sy)) return s.cur;
    const int32_t floorY = 400 + 4 * s.views.view1.zoom;
    Position base = {0, 0};
    if (const View v = ViewAt(kM2Rects, s.down.x, s.down.y, sx, sy); IsView(v)) {
        // Both views use view 1's zoom step here.
        base = TakeDrag(v, dx, dy, HomeM2(v), -120 - 4 * s.views.view1.zoom, 0);
    } else if (kM2Strip.Contains(s.down.x, s.down.y, sx, sy)) {
        if (static_cast<float>(y) < kM2PickFloor * sy) y = PickFloor(sy);
        s.panoPick = true;
        base = {static_cast<int32_t>(x / sx), static_cast<int32_t>(y / sy)};
    }
    const int32_t X = WrapX(s.offset.x + base.x);
    int32_t Y = static_cast<int32_t>((base.y + s.offset.y) / sy);
    if (Y < floorY) {
        Y = floorY;
        s.offset.y = 0;
    }
    return {X, Y};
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
    const auto draw = [&](Placement at) {
        if (OnePass()) {
            DrawDirectView(view, ViewSize(), at);
        } else if (made && at.width == ViewSize().width && at.height == ViewSize().height) {
            DrawView(image.get(), at.width, at.height, at.x, at.y, m_bSurfaceMode);
        } else if (made) {
            DrawStretchedView(image.get(), at.width, at.height, at.x, at.y, m_bSurfaceMode);
        }
    };
    // View 6's position stays AutoPan's until AutoPanTick takes the drag over.
    const bool keepsPosition = view != View::k6;
    if (s.mode == Mode::kM1) {
        const Size size = ViewSize();
        const Position at = M1ViewOrigin(view, s.scaleX, s.scaleY);
        draw({at.x, at.y, size.width, size.height});
        if (keepsPosition) s.views[view].position = s.cur;
    } else if (s.mode == Mode::kM2 && (view == View::k1 || view == View::k6)) {
        const Size tall = M2ViewSize(s.scaleX, s.scaleY);
        draw({view == View::k1 ? M2RightViewX(s.scaleX) : 0, 0, tall.width, tall.height});
        if (view == View::k1) s.views.view1.position = s.cur;
    }
}

bool ViewerCore::MouseWheel(int32_t delta) {
    ViewerState& s = m_state;
    if (s.mode == Mode::kM3) return false;
    const int32_t step = delta / 120;
    const bool m1View = s.mode == Mode::kM1 && IsView(s.hitView);
    const bool m2View = s.mode == Mode::kM2 && (s.hitView == View::k6 || s.hitView == View::k1);
    if (m1View || m2View) {
        s.views[s.hitView].zoom += step;
        // M2 shows views 6 and 1 only.
        ViewState* const all[] = {&s.views.view6, &s.views.view1, &s.views.view3, &s.views.view4};
        const std::size_t shown = s.mode == Mode::kM1 ? 4 : 2;
        for (std::size_t i = 0; i < shown; ++i) {
            int32_t& zoom = all[i]->zoom;
            if (delta > 0 && zoom > 28) zoom = 28;
            if (delta <= 0 && zoom < 0) zoom = 0;
        }
    }
    if (m_pFrame) ExtractView(m_pCut0.get(), m_pRotated.get(), s.cur.x, s.cur.y);
    return true;
}

}  // namespace zub
