// M1, "M1_3 Views + 1 AutoPan": a two-by-two grid of views, the top-left one
// turned by AutoPan.
#include "display_mode.h"
#include "hit_test.h"
#include "viewer_core.h"

namespace zub {

namespace {

constexpr View kShown[] = {View::k6, View::k1, View::k3, View::k4};
constexpr View kReadingOrder[] = {View::k6, View::k1, View::k4, View::k3};
// Drag and AimRows share this upper bound, so a position handed to Aim obeys the same limit as one
// reached by dragging.
constexpr int32_t kHighestDrag = 25;

// What a view's drag starts from without a pick: the home positions of views
// 1, 3 and 4, while view 6 moves relative to the AutoPan position.
Position Home(const ViewStates& views, View view) {
    // View 6 has no fixed home because AutoPan keeps moving it. View::kNone would fall through to
    // view 4's home, so Drag rules it out before calling.
    if (view == View::k6) return views.view6.position;
    return view == View::k1 ? kM1View1Home : view == View::k3 ? kM1View3Home : kM1View4Home;
}

// Holds no fields: everything it changes lives in the ViewerCore passed in. ProcessFrame calls
// BeforeAutoPan, then the AutoPan step, then Draw. Press records which view the mouse took, and
// Drag turns the movement into a position.
class M1 final : public DisplayMode {
public:
    void Enter(ViewerCore& core) const override {
        ViewerState& s = core.m_state;
        s.mode = Mode::kM1;
        s.viewsInit = false;
        ResetZoomSteps(s.views);
        s.views.view1.position = kM1View1Home;
        s.views.view4.position = kM1View4Home;
        s.views.view3.position = kM1View3Home;
        core.InitViewsM1();
        s.autoPan = true;
        s.panoPick = false;
        core.InvalidateAll();
    }

    std::optional<int32_t> Reach(Position at) const override { return GridBandReach(at); }

    Size Extent() const override { return kM1Extent; }

    // Lets ProcessFrame skip unwrapping the panorama into m_pPano, since both draw paths here work
    // without it.
    bool ShowsPanorama() const override { return false; }

    // Runs ahead of ProcessFrame's autoPan test, so AutoPan switched on here already advances view
    // 6 in the same tick.
    void BeforeAutoPan(ViewerCore& core) const override {
        if (core.m_state.viewsInit) return;
        core.InitViewsM1();
        core.m_state.autoPan = true;
    }

    // The first processed frame after load draws no view.
    void Draw(ViewerCore& core) const override {
        if (!core.m_state.firstTickDone) return;
        core.OnePass() ? DrawDirect(core) : DrawExact(core);
    }

    void Press(ViewerCore& core) const override {
        ViewerState& s = core.m_state;
        const View v = ViewAt(kM1PressRects, s.down.x, s.down.y, s.scaleX, s.scaleY);
        if (v == View::kNone) return;
        s.activeView = v;
        // Pressing the same view again keeps its pick; moving to another view drops it.
        if (s.hitView != v) s.panoPick = false;
        s.hitView = v;
    }

    Position Drag(ViewerCore& core, int32_t dx, int32_t dy, int32_t x, int32_t y) const override {
        ViewerState& s = core.m_state;
        const float sx = s.scaleX, sy = s.scaleY;
        Position base = {0, 0};
        // Tested with the point of the press, not the pointer, so a drag that leaves its view
        // still belongs to that view.
        if (const View v = ViewAt(kM1DragRects, s.down.x, s.down.y, sx, sy); v != View::kNone) {
            base = core.TakeDrag(v, dx, dy, Home(s.views, v), -s.views[v].zoom, kHighestDrag);
        } else if (kM1Band.Contains(x, y, sx, sy)) {
            base = {x, y};
            // Clears what an earlier drag left, so the row returned is the pointer's own.
            s.offset = {0, 0};
        }
        // Only the column wraps: from view 3's home, 570 + 100 gives 30, and from view 1's, 250 -
        // 300 gives 590.
        const int32_t X = WrapX(s.offset.x + (s.activeView == View::k6 ? s.views.view6.position.x : base.x));
        return {X, base.y + s.offset.y};
    }

    std::optional<Placement> PlacementOf(View view, const ViewerState& s) const override {
        const Size size = M1ViewSize(s.scaleX, s.scaleY);
        const Position at = M1ViewOrigin(view, s.scaleX, s.scaleY);
        // Origins are truncated but sizes are also cut to a multiple of 4, so the gap can exceed 5
        // pixels: at scale 0.97 the left view is 308 wide and the right one starts at 315.
        return Placement{at.x, at.y, size.width, size.height};
    }

    std::span<const View> Shown() const override { return kShown; }
    std::span<const View> Numbered() const override { return kReadingOrder; }

    // A drag holds a view's accumulated rise to -zoom .. 25 from row 540.
    std::pair<int32_t, int32_t> AimRows(View, int32_t zoom) const override {
        // Views 1, 3 and 4 share home row 540, so view 1's serves for all; a zoom of 30 gives rows
        // 510 to 565.
        return {kM1View1Home.y - zoom, kM1View1Home.y + kHighestDrag};
    }

    void Aim(ViewerCore& core, View view, Position at) const override {
        ViewerState& s = core.m_state;
        ViewState& v = s.views[view];
        v.position = at;
        if (view == View::k6) {
            // Held where it is put, as after a drag of it: AutoPan stops and
            // the view is made at the current position every frame.
            s.autoPan = false;
            // Both draw paths request view 6 at s.cur only while autoPan is off and it is the
            // active view, so all three must be set together.
            s.activeView = s.hitView = View::k6;
            s.cur = at;
            v.drag = {0, 0};
        } else {
            // Its drags are measured from its home.
            const Position home = Home(s.views, view);
            // View 1 aimed at {300, 550} gets {50, 10}, which added to its home {250, 540} gives
            // the aimed position back.
            v.drag = {at.x - home.x, at.y - home.y};
        }
        s.offset = v.drag;
        s.panoPick = false;
    }

private:
    static void DrawExact(ViewerCore& core) {
        const Size size = core.ViewSize();
        ViewerState& s = core.m_state;
        const auto draw = [&](View view, const ByteBuffer& image) {
            const Position at = M1ViewOrigin(view, s.scaleX, s.scaleY);
            core.DrawView(image.get(), size.width, size.height, at.x, at.y, core.m_bSurfaceMode);
        };
        // Set before MakeViews, so that one call can make view 6 along with the other three.
        if (!s.autoPan && s.activeView == View::k6) core.m_view6Due = s.cur;
        const auto request = [&](View view, ByteBuffer& cut, ByteBuffer& image) {
            const ViewState& v = s.views[view];
            return ViewerCore::ViewRequest{view, &cut, &image, v.position, v.zoom};
        };
        ViewerCore::ViewRequest views[] = {request(View::k1, core.m_pCut0, core.m_pView1),
                                           request(View::k4, core.m_pCut2, core.m_pView4),
                                           request(View::k3, core.m_pCut3, core.m_pView3)};
        core.MakeViews(views);
        if (core.View6Ready()) draw(View::k6, core.m_pView6);
        for (const ViewerCore::ViewRequest& r : views)
            if (r.made) draw(r.view, *r.image);
    }

    static void DrawDirect(ViewerCore& core) {
        ViewerState& s = core.m_state;
        const Size size = core.ViewSize();
        if (!s.autoPan && s.activeView == View::k6) core.m_view6Due = s.cur;
        core.AimDirectView6();
        for (const View view : {View::k6, View::k1, View::k4, View::k3}) {
            // View 6 was aimed before the loop; the others are aimed anew each frame, so a changed
            // position shows at the next draw.
            if (view != View::k6) core.AimDirectView(view, s.views[view].position);
            const Position at = M1ViewOrigin(view, s.scaleX, s.scaleY);
            core.DrawDirectView(view, size, {at.x, at.y, size.width, size.height});
        }
    }
};

}  // namespace

const DisplayMode& M1Mode() {
    // Built once, on the first call, and shared by all viewers.
    static const M1 mode;
    return mode;
}

}  // namespace zub
