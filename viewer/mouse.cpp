// The left button pans and tilts the views, the wheel zooms them, and in M2 a
// press on the panorama strip aims the view pressed before.
#include <platform/types.h>

#include <span>

#include "fisheye_dlg.h"
#include "hit_test.h"
#include "module_state.h"

namespace zub {

using namespace platform;

namespace {

struct ViewState {
    int32_t* dragX;
    int32_t* dragY;
    int32_t* zoom;
};

ViewState StateOf(int32_t view) {
    switch (view) {
        case 1: return {&g_nDrag1X, &g_nDrag1Y, &g_nZoom1};
        case 3: return {&g_nDrag3X, &g_nDrag3Y, &g_nZoom3};
        case 4: return {&g_nDrag4X, &g_nDrag4Y, &g_nZoom4};
        default: return {&g_nDrag6X, &g_nDrag6Y, &g_nZoom6};
    }
}

bool IsView(int32_t view) { return view == 1 || view == 3 || view == 4 || view == 6; }

// Home position of a view in M1 (view 6 moves relative to AutoPan).
Point HomeM1(int32_t view) {
    switch (view) {
        case 1: return {kM1View1Home.x, kM1View1Home.y};
        case 3: return {kM1View3Home.x, kM1View3Home.y};
        case 4: return {kM1View4Home.x, kM1View4Home.y};
        default: return {g_nAutoPanX, g_nAutoPanY};
    }
}

Point HomeM2(int32_t view) { return view == 1 ? Point{90, 520} : Point{250, 520}; }

// A viewer without area has no strip to measure positions in.
bool HasArea(float sx, float sy) { return sx > 0 && sy > 0; }

int32_t PickFloor(float sy) { return static_cast<int32_t>(kM2PickFloor * static_cast<double>(sy)); }

}  // namespace

intptr_t CFishEyeDlg::OnLButtonDown(const Message& message) {
    if (!m_pFrame) return 0;
    const Point p = PointFromLParam(message.lParam);
    g_bLButtonDown = true;
    if (m_bModeM3) return Default();
    g_bDragging = true;
    g_nDownX = p.x;
    g_nDownY = p.y;
    if (m_bModeM1) {
        HitTestM1();
    } else if (m_bModeM2) {
        HitTestM2();
    }
    if ((m_bModeM1 || m_bModeM2) && g_nActiveView == 6) {
        // Frames go on through the frame timer, which starts this one again.
        g_bAutoPan = false;
        KillTimer(static_cast<uintptr_t>(g_nPanTimer));
    }
    ExtractView(m_pCut0.get(), g_nCurX, g_nCurY);
    if (m_bModeM2 && g_bPanoPick && g_nActiveView == 1) {
        g_nView1X = g_nCurX;
        g_nView1Y = g_nCurY;
    }
    return Default();
}

void CFishEyeDlg::HitTestM1() {
    const int32_t v = ViewAt(kM1PressRects, g_nDownX, g_nDownY, g_fScaleX, g_fScaleY);
    if (v == 0) return;
    g_nActiveView = v;
    if (g_nHitView != v) g_bPanoPick = false;
    g_nHitView = v;
}

void CFishEyeDlg::HitTestM2() {
    const float sx = g_fScaleX, sy = g_fScaleY;
    if (const int32_t v = ViewAt(kM2Rects, g_nDownX, g_nDownY, sx, sy)) {
        g_nActiveView = v;
        g_nHitView = v;
        return;
    }
    if (!HasArea(sx, sy) || !kM2Strip.Contains(g_nDownX, g_nDownY, sx, sy)) return;
    // A pick aims the view pressed before.
    if (static_cast<float>(g_nDownY) < kM2PickFloor * sy) g_nDownY = PickFloor(sy);
    g_bPanoPick = true;
    g_nCurX = static_cast<int32_t>(g_nDownX / sx);
    g_nCurY = static_cast<int32_t>(g_nDownY / sy);
    g_nPickX = g_nDownX;
    g_nPickY = g_nDownY;
    g_nOffsetX = 0;
    g_nOffsetY = 0;
    if (g_nActiveView == 1 || g_nActiveView == 3 || g_nActiveView == 4) {
        const ViewState s = StateOf(g_nActiveView);
        *s.dragX = 0;
        *s.dragY = 0;
    }
}

intptr_t CFishEyeDlg::OnLButtonUp(const Message&) {
    g_bDragging = false;
    g_bLButtonDown = false;
    return Default();
}

intptr_t CFishEyeDlg::OnMouseMove(const Message& message) {
    const Point p = PointFromLParam(message.lParam);
    if ((g_bDragging || g_bLButtonDown) && (m_bModeM1 || m_bModeM2)) {
        const int32_t dx = p.x - g_nLastX, dy = p.y - g_nLastY;
        const Point position = m_bModeM1 ? DragPositionM1(dx, dy, p.x, p.y) : DragPositionM2(dx, dy, p.x, p.y);
        g_nCurX = position.x;
        g_nCurY = position.y;
        if (IsView(g_nHitView)) RedrawDraggedView(g_nHitView);
    }
    g_nLastX = p.x;
    g_nLastY = p.y;
    return Default();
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

// The drag of the view pressed on: its accumulated drag grows by the move,
// with the vertical part held within [lowest, highest]; the result is the base
// the drag is measured from.
Point TakeDrag(int32_t v, int32_t dx, int32_t dy, Point home, int32_t lowest, int32_t highest) {
    const ViewState s = StateOf(v);
    g_nActiveView = v;
    *s.dragX = AccumulateTurns(*s.dragX, dx);
    *s.dragY += dy;
    if (g_nHitView != v) {
        g_bPanoPick = false;
        g_nOffsetX = 0;
        g_nOffsetY = 0;
    }
    const Point base = g_bPanoPick ? Point{g_nPickX, g_nPickY} : home;
    // Drag beyond a limit is not stored, so turning back moves at once.
    if (*s.dragY > highest) {
        *s.dragY = highest;
    } else if (*s.dragY < lowest) {
        *s.dragY = lowest;
    }
    g_nOffsetX = *s.dragX;
    g_nOffsetY = *s.dragY;
    g_nHitView = v;
    return base;
}

}  // namespace

Point CFishEyeDlg::DragPositionM1(int32_t dx, int32_t dy, int32_t x, int32_t y) {
    const float sx = g_fScaleX, sy = g_fScaleY;
    Point base = {0, 0};
    if (const int32_t v = ViewAt(kM1DragRects, g_nDownX, g_nDownY, sx, sy)) {
        base = TakeDrag(v, dx, dy, HomeM1(v), -*StateOf(v).zoom, 25);
    } else if (kM1Band.Contains(x, y, sx, sy)) {
        base = {x, y};
        g_nOffsetX = 0;
        g_nOffsetY = 0;
    }
    const int32_t X = WrapX(g_nOffsetX + (g_nActiveView == 6 ? g_nAutoPanX : base.x));
    return {X, base.y + g_nOffsetY};
}

Point CFishEyeDlg::DragPositionM2(int32_t dx, int32_t dy, int32_t x, int32_t y) {
    const float sx = g_fScaleX, sy = g_fScaleY;
    if (!HasArea(sx, sy)) return {g_nCurX, g_nCurY};
    const int32_t floorY = 400 + 4 * g_nZoom1;
    Point base = {0, 0};
    if (const int32_t v = ViewAt(kM2Rects, g_nDownX, g_nDownY, sx, sy)) {
        // Both views use view 1's zoom step here.
        base = TakeDrag(v, dx, dy, HomeM2(v), -120 - 4 * g_nZoom1, 0);
    } else if (kM2Strip.Contains(g_nDownX, g_nDownY, sx, sy)) {
        if (static_cast<float>(y) < kM2PickFloor * sy) y = PickFloor(sy);
        g_bPanoPick = true;
        base = {static_cast<int32_t>(x / sx), static_cast<int32_t>(y / sy)};
    }
    const int32_t X = WrapX(g_nOffsetX + base.x);
    int32_t Y = static_cast<int32_t>((base.y + g_nOffsetY) / sy);
    if (Y < floorY) {
        Y = floorY;
        g_nOffsetY = 0;
    }
    return {X, Y};
}

void CFishEyeDlg::RedrawDraggedView(int32_t view) {
    ByteBuffer& cut = view == 4 ? m_pCut2 : m_pCut0;
    ByteBuffer& image = view == 1 ? m_pView1 : view == 3 ? m_pView3 : view == 4 ? m_pView4 : m_pView6;
    bool made;
    if (view == 6) {
        made = RenderView6(cut, g_nCurX, g_nCurY);
    } else {
        ExtractView(cut.get(), g_nCurX, g_nCurY);
        made = ZoomView(image, cut, *StateOf(view).zoom);
    }
    if (m_bModeM1) {
        const Size size = ViewSize();
        const Position at = M1ViewOrigin(view, g_fScaleX, g_fScaleY);
        if (made) DrawView(image.get(), size.width, size.height, at.x, at.y, m_bSurfaceMode);
        if (view == 1) {
            g_nView1X = g_nCurX;
            g_nView1Y = g_nCurY;
        } else if (view == 3) {
            g_nView3X = g_nCurX;
            g_nView3Y = g_nCurY;
        } else if (view == 4) {
            g_nView4X = g_nCurX;
            g_nView4Y = g_nCurY;
        }
    } else if (m_bModeM2 && (view == 1 || view == 6)) {
        const Size tall = M2ViewSize(g_fScaleX, g_fScaleY);
        if (made)
            DrawStretchedView(image.get(), tall.width, tall.height, view == 1 ? M2RightViewX(g_fScaleX) : 0, 0,
                              m_bSurfaceMode);
        if (view == 1) {
            g_nView1X = g_nCurX;
            g_nView1Y = g_nCurY;
        }
    }
}

intptr_t CFishEyeDlg::OnMouseWheel(const Message& message) {
    if (m_bModeM3) return 0;
    const int32_t delta = WheelDelta(message.wParam);
    const int32_t step = delta / 120;
    const bool m1View = m_bModeM1 && IsView(g_nHitView);
    const bool m2View = m_bModeM2 && (g_nHitView == 6 || g_nHitView == 1);
    if (m1View || m2View) {
        *StateOf(g_nHitView).zoom += step;
        int32_t* zooms[] = {&g_nZoom6, &g_nZoom1, &g_nZoom3, &g_nZoom4};
        for (int32_t* zoom : m_bModeM1 ? std::span(zooms) : std::span(zooms).first(2)) {
            if (delta > 0 && *zoom > 28) *zoom = 28;
            if (delta <= 0 && *zoom < 0) *zoom = 0;
        }
    }
    if (m_pFrame) ExtractView(m_pCut0.get(), g_nCurX, g_nCurY);
    return Default();
}

}  // namespace zub
