// M2, "M2_1 View + 1 AutoPan + 1 CPI ": two tall views over a strip of the
// whole panorama, where a press aims the view pressed before.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "display_mode.h"
#include "hit_test.h"
#include "viewer_core.h"

namespace zub {

namespace {

// The wheel acts only while hitView is one of these, and then holds the zoom of both within 0 to
// 28.
constexpr View kShown[] = {View::k6, View::k1};
constexpr int32_t kTopRow = 520;
// The strip's resampling needs two source rows.
constexpr int32_t kMinStripRadius = 2;

// What a view's drag starts from without a pick.
Position Home(View view) { return view == View::k1 ? Position{90, kTopRow} : Position{250, kTopRow}; }

// The least row view 1 may take: 400 at zoom step 0 and 512 at step 28, the wheel's last, so it
// stays below kTopRow.
int32_t FloorRow(int32_t zoom) { return 400 + 4 * zoom; }

// A viewer without area has no strip to measure positions in.
bool HasArea(float sx, float sy) { return sx > 0 && sy > 0; }

int32_t PickFloor(float sy) { return static_cast<int32_t>(kM2PickFloor * static_cast<double>(sy)); }

// The class has no fields: what its methods change lives in the core handed to them, so one shared
// instance serves every viewer.
class M2 final : public DisplayMode {
public:
    void Enter(ViewerCore& core) const override {
        ViewerState& s = core.m_state;
        core.InvalidateAll();
        s.mode = Mode::kM2;
        s.viewsInit = false;
        core.InitViewsM2();
        s.autoPan = true;
        ResetZoomSteps(s.views);
        s.panoPick = false;
        // With no view active, a press on the strip right after entering moves cur but no view's
        // position, as Press gives cur to view 1 only when that view is already active.
        s.activeView = View::kNone;
        s.hitView = View::kNone;
    }

    std::optional<int32_t> Reach(Position at) const override { return StripBandReach(at, 965); }

    Size Extent() const override { return kM2Extent; }

    bool ShowsPanorama() const override { return true; }

    // The strip, drawn first; it keeps AutoPan running in M2.
    void BeforeAutoPan(ViewerCore& core) const override {
        const int32_t R = core.m_nRadius;
        const Placement strip = M2StripPlacement(core.m_state.scaleX, core.m_state.scaleY);
        if (core.OnePass()) {
            core.DrawDirectPanorama(core.m_direct.strip, core.PanoramaPicture(0, {kPanoColumns, R}, strip), strip,
                                    R >= kMinStripRadius);
        } else {
            // Outermost ring first.
            uint8_t* reversed = core.m_pPanoRev.get();
            const uint8_t* pano = core.m_pPano.get();
            // Row k receives ring R - 1 - k: with R = 500, row 0 gets ring 499 and row 499 gets
            // ring 0. The result goes to a second buffer, since a plain copy in place would
            // overwrite rings still to be read.
            ParallelBands(R, kPanoColumns, [&](int first, int last) {
                for (int32_t k = first; k < last; ++k)
                    std::memcpy(reversed + k * kPanoRowBytes, pano + (R - 1 - k) * kPanoRowBytes, kPanoRowBytes);
            });
            core.DrawScaled(core.m_pBlock, reversed, {kPanoColumns, R}, strip, R >= kMinStripRadius);
        }
        // A press that leaves view 6 active switches autoPan off. This turns it on again with the
        // next strip drawn, and Draw shows the left view only while it is set.
        core.m_state.autoPan = true;
    }

    void Draw(ViewerCore& core) const override {
        const ViewerState& s = core.m_state;
        const Size tall = M2ViewSize(s.scaleX, s.scaleY);
        const int32_t right = M2RightViewX(s.scaleX);
        if (core.OnePass()) {
            core.AimDirectView6();
            core.AimDirectView(View::k1, s.views.view1.position);
            if (s.autoPan) core.DrawDirectView(View::k6, core.ViewSize(), {0, 0, tall.width, tall.height});
            core.DrawDirectView(View::k1, core.ViewSize(), {right, 0, tall.width, tall.height});
            return;
        }
        // The right view borrows the M1 buffers of views 4 and 3.
        ViewerCore::ViewRequest view1{View::k1, &core.m_pCut2, &core.m_pView3, s.views.view1.position,
                                      s.views.view1.zoom};
        core.MakeViews({&view1, 1});
        if (s.autoPan && core.View6Ready())
            core.DrawStretchedView(core.m_pView6.get(), tall.width, tall.height, 0, 0, core.m_bSurfaceMode);
        if (view1.made)
            core.DrawStretchedView(core.m_pView3.get(), tall.width, tall.height, right, 0, core.m_bSurfaceMode);
    }

    // A press on a view selects it; one on the strip becomes a position and a pick and leaves
    // activeView alone, which is how it still names the view pressed before.
    void Press(ViewerCore& core) const override {
        ViewerState& s = core.m_state;
        const float sx = s.scaleX, sy = s.scaleY;
        if (const View v = ViewAt(kM2Rects, s.down.x, s.down.y, sx, sy); v != View::kNone) {
            s.activeView = v;
            s.hitView = v;
        } else if (HasArea(sx, sy) && kM2Strip.Contains(s.down.x, s.down.y, sx, sy)) {
            // A pick aims the view pressed before.
            if (static_cast<float>(s.down.y) < kM2PickFloor * sy) s.down.y = PickFloor(sy);
            s.panoPick = true;
            // Window pixels become panorama units: at a scale of 0.5, a press at x = 200 gives
            // 400. HasArea has ruled out a division by zero.
            s.cur = {static_cast<int32_t>(s.down.x / sx), static_cast<int32_t>(s.down.y / sy)};
            // A following drag of the same view is measured from this point by TakeDrag, so the
            // drag gathered before must go back to zero or it would be added to the pick.
            s.pick = s.down;
            s.offset = {0, 0};
            if (s.activeView == View::k1 || s.activeView == View::k3 || s.activeView == View::k4)
                s.views[s.activeView].drag = {0, 0};
        }
        // View 1 takes the picked position at the press itself, without waiting for a drag.
        if (s.panoPick && s.activeView == View::k1) s.views.view1.position = s.cur;
    }

    // MouseMove stores the result in cur and then redraws hitView. The press point, not the
    // pointer, decides what is dragged, so a drag that leaves its rectangle goes on with the same
    // view.
    Position Drag(ViewerCore& core, int32_t dx, int32_t dy, int32_t x, int32_t y) const override {
        ViewerState& s = core.m_state;
        const float sx = s.scaleX, sy = s.scaleY;
        if (!HasArea(sx, sy)) return s.cur;
        const int32_t floorY = FloorRow(s.views.view1.zoom);
        Position base = {0, 0};
        if (const View v = ViewAt(kM2Rects, s.down.x, s.down.y, sx, sy); v != View::kNone) {
            // Both views use view 1's zoom step here.
            base = core.TakeDrag(v, dx, dy, Home(v), -120 - 4 * s.views.view1.zoom, 0);
        } else if (kM2Strip.Contains(s.down.x, s.down.y, sx, sy)) {
            if (static_cast<float>(y) < kM2PickFloor * sy) y = PickFloor(sy);
            s.panoPick = true;
            base = {static_cast<int32_t>(x / sx), static_cast<int32_t>(y / sy)};
        }
        // TakeDrag has just set offset to the limited drag, so this sum must follow it. After a
        // press on the strip offset is still zero, and the base alone counts.
        const int32_t X = WrapX(s.offset.x + base.x);
        int32_t Y = static_cast<int32_t>((base.y + s.offset.y) / sy);
        // At scale 1 and zoom 0, the longest drag from row 520 ends at 520 - 120 = 400, the floor
        // itself. At zoom 10 it would reach 360 and is raised to 440.
        if (Y < floorY) {
            Y = floorY;
            s.offset.y = 0;
        }
        return {X, Y};
    }

    // These are the rectangles Draw uses, so a dragged view is redrawn where the last frame put
    // it. Without a placement RedrawDraggedView draws nothing and leaves the view's position
    // alone.
    std::optional<Placement> PlacementOf(View view, const ViewerState& s) const override {
        if (view != View::k1 && view != View::k6) return std::nullopt;
        const Size tall = M2ViewSize(s.scaleX, s.scaleY);
        return Placement{view == View::k1 ? M2RightViewX(s.scaleX) : 0, 0, tall.width, tall.height};
    }

    std::span<const View> Shown() const override { return kShown; }
    std::span<const View> Numbered() const override { return kShown; }

    // The left view is AutoPan's, which M2 keeps turning.
    std::pair<int32_t, int32_t> AimRows(View view, int32_t zoom) const override {
        // The last row lies before the first, so AimView's search finds no row and refuses view 6.
        if (view == View::k6) return {0, -1};
        return {FloorRow(zoom), kTopRow};
    }

    // A drag's row is (home row + accumulated rise) / scale.
    void Aim(ViewerCore& core, View view, Position at) const override {
        ViewerState& s = core.m_state;
        ViewState& v = s.views[view];
        v.position = at;
        const Position home = Home(view);
        // At scale 1, row 440 gives 440 - 520 = -80, from which Drag gets row 440 again. The clamp
        // uses Drag's own limits and needs the new zoom, which AimView stores before it calls
        // this.
        const int32_t rise = static_cast<int32_t>(std::lround(at.y * static_cast<double>(s.scaleY))) - home.y;
        v.drag = {at.x - home.x, std::clamp(rise, -120 - 4 * v.zoom, 0)};
        // With a pick still set, the next drag would start from the pick and not from Home, which
        // v.drag is measured from.
        s.panoPick = false;
    }
};

}  // namespace

const DisplayMode& M2Mode() {
    static const M2 mode;
    return mode;
}

}  // namespace zub
