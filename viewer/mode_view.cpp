// The single view, for hosts: one view filling the window, dragged and
// zoomed as M1's views are. It has no command in the viewer's own menu.
#include <cmath>

#include "display_mode.h"
#include "hit_test.h"
#include "viewer_core.h"

namespace zub {

namespace {

constexpr View kShown[] = {View::k1};
constexpr Position kHome = kM1View1Home;
// Unlike the lowest drag, which goes one row further with each zoom step, this limit is the same
// at every step.
constexpr int32_t kHighestDrag = 25;

// The view covers the layout, or with Fill_Window the whole window (the
// window's size over its size at initialisation is the scale then).
Placement ViewPlacement(const ViewerState& s) {
    if (s.fillWindow) {
        // A window grown from 800 to 1200 pixels has a scale of 1.5, and 1.5 x 800 gives 1200
        // back. Rounding matters because the scale is a float, and truncation could lose a pixel.
        return {0, 0, static_cast<int32_t>(std::lround(s.scaleX * static_cast<double>(s.initCx))),
                static_cast<int32_t>(std::lround(s.scaleY * static_cast<double>(s.initCy)))};
    }
    const Size size = M1ViewSize(s.scaleX, s.scaleY);
    return {0, 0, size.width, size.height};
}

class SingleView final : public DisplayMode {
public:
    void Enter(ViewerCore& core) const override {
        ViewerState& s = core.m_state;
        core.InvalidateAll();
        s.mode = Mode::kView;
        s.viewsInit = true;
        ResetZoomSteps(s.views);
        s.views.view1.position = kHome;
        // Position and drag belong together: a drag of zero stands for kHome, the base that Drag
        // hands to TakeDrag.
        s.views.view1.drag = {0, 0};
        s.autoPan = false;
        s.panoPick = false;
        s.activeView = View::kNone;
        s.hitView = View::kNone;
    }

    std::optional<int32_t> Reach(Position at) const override { return GridBandReach(at); }

    Size Extent() const override { return kViewBase; }

    bool ShowsPanorama() const override { return false; }

    void Draw(ViewerCore& core) const override {
        ViewerState& s = core.m_state;
        const Placement at = ViewPlacement(s);
        if (core.OnePass()) {
            // The view has to be aimed before it is drawn, as the draw call is given sizes and a
            // placement but no position.
            core.AimDirectView(View::k1, s.views.view1.position);
            core.DrawDirectView(View::k1, DirectImage(at, core.ViewSize()), at);
            return;
        }
        ViewerCore::ViewRequest view{View::k1, &core.m_pCut0, &core.m_pView1, s.views.view1.position,
                                     s.views.view1.zoom};
        core.MakeViews({&view, 1});
        if (!view.made) return;
        const Size size = core.ViewSize();
        // An image that already has the placement's size is drawn without stretching.
        // RedrawDraggedView makes the same choice, so a view looks the same during a drag.
        if (at.width == size.width && at.height == size.height) {
            core.DrawView(core.m_pView1.get(), at.width, at.height, at.x, at.y, core.m_bSurfaceMode);
        } else {
            core.DrawStretchedView(core.m_pView1.get(), at.width, at.height, at.x, at.y, core.m_bSurfaceMode);
        }
    }

    // A press anywhere on the view takes it.
    void Press(ViewerCore& core) const override {
        ViewerState& s = core.m_state;
        const Placement at = ViewPlacement(s);
        // The right and bottom edges lie outside: at a width of 800, x = 799 hits and x = 800
        // misses. A miss leaves the selection as it was.
        if (s.down.x < at.x || s.down.y < at.y || s.down.x >= at.x + at.width || s.down.y >= at.y + at.height) return;
        s.activeView = s.hitView = View::k1;
    }

    Position Drag(ViewerCore& core, int32_t dx, int32_t dy, int32_t, int32_t) const override {
        ViewerState& s = core.m_state;
        // Until a press has taken the view, a move returns cur unchanged.
        if (s.hitView != View::k1) return s.cur;
        // The base is kHome, as Enter and Aim clear panoPick and Press does not set it. At zoom 10
        // the rows run from kHome.y - 10 to kHome.y + 25, the range AimRows offers.
        const Position base = core.TakeDrag(View::k1, dx, dy, kHome, -s.views.view1.zoom, kHighestDrag);
        return {WrapX(s.offset.x + base.x), base.y + s.offset.y};
    }

    std::optional<Placement> PlacementOf(View view, const ViewerState& s) const override {
        if (view != View::k1) return std::nullopt;
        return ViewPlacement(s);
    }

    // Zoomed straight to the size it is drawn at, however large.
    Size DirectImage(Placement at, Size) const override { return {at.width, at.height}; }

    std::span<const View> Shown() const override { return kShown; }
    std::span<const View> Numbered() const override { return kShown; }

    std::pair<int32_t, int32_t> AimRows(View, int32_t zoom) const override {
        return {kHome.y - zoom, kHome.y + kHighestDrag};
    }

    void Aim(ViewerCore& core, View view, Position at) const override {
        ViewState& v = core.m_state.views[view];
        v.position = at;
        // This inverts Drag: kHome plus this drag is the aimed position, so the next move goes on
        // from there. No clamp is needed, since AimView picks the row from AimRows, whose ends are
        // the drag limits.
        v.drag = {at.x - kHome.x, at.y - kHome.y};
        core.m_state.panoPick = false;
    }
};

}  // namespace

const DisplayMode& SingleViewMode() {
    static const SingleView mode;
    return mode;
}

}  // namespace zub
