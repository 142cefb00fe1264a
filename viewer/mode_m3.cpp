// M3, "M3_2 Views (180)": the panorama cut into two 180-degree halves, one
// above the other. Nothing in it is dragged or zoomed.
#include "display_mode.h"
#include "viewer_core.h"

namespace zub {

namespace {

// The halves leave out the innermost rings in proportion to the radius, so
// that cameras of every resolution show the same elevations in them. The
// proportions keep the framing of the 1280 x 1024 reference camera, radius
// 500: the split cuts off 40 of its rings (8 percent) and the halves drawn
// leave out 50 (one tenth), so the split always holds the rows drawn.
constexpr int32_t kReferenceRadius = 500;
constexpr int32_t kSplitUnusedRings = 40;
constexpr int32_t kHalfUnusedRings = 50;
constexpr int32_t kHalfColumns = kPanoColumns / 2;

// The rings of the reference camera's count scaled to the radius.
constexpr int32_t UnusedRings(int32_t referenceRings, int32_t radius) {
    return static_cast<int32_t>(int64_t{radius} * referenceRings / kReferenceRadius);
}
constexpr int32_t HalfRows(int32_t radius) { return radius - UnusedRings(kHalfUnusedRings, radius); }

// The halves' resampling needs two source rows.
constexpr int32_t kMinHalfRadius = 2;
static_assert(HalfRows(kMinHalfRadius) >= 2 && HalfRows(kMinHalfRadius - 1) < 2);

void Split(ViewerCore& core) {
    const int32_t R = core.m_nRadius;
    SplitPanorama(core.m_pPano.get(), core.m_pHalfLeft.get(), core.m_pHalfRight.get(), R,
                  UnusedRings(kSplitUnusedRings, R));
}

class M3 final : public DisplayMode {
public:
    void Enter(ViewerCore& core) const override {
        ViewerState& s = core.m_state;
        core.InvalidateAll();
        s.mode = Mode::kM3;
        s.viewsInit = false;
        // The chain of whole frames cuts its halves at once; the one-pass
        // renderer has none.
        if (!core.OnePass() && core.m_pFrame && core.m_pPano && core.m_pHalfLeft && core.m_pHalfRight) Split(core);
        s.autoPan = false;
        s.activeView = View::kNone;
        s.hitView = View::kNone;
    }

    // Only AutoPan extracts here, and what it makes is never shown.
    std::optional<int32_t> Reach(Position at) const override { return StripBandReach(at, 665); }

    Size Extent() const override { return kM3Extent; }

    bool ShowsPanorama() const override { return true; }

    void Draw(ViewerCore& core) const override {
        const int32_t R = core.m_nRadius;
        const Size source = {kHalfColumns, HalfRows(R)};
        const bool usable = R >= kMinHalfRadius;
        const ViewerState& s = core.m_state;
        if (!core.OnePass()) Split(core);
        for (const bool lower : {false, true}) {
            const Placement at = M3HalfPlacement(lower, s.scaleX, s.scaleY);
            if (core.OnePass()) {
                core.DrawDirectPanorama(lower ? core.m_direct.lowerHalf : core.m_direct.upperHalf,
                                        core.PanoramaPicture(lower ? kHalfColumns : 0, source, at), at, usable);
            } else {
                core.DrawScaled(core.m_pPanoRev, (lower ? core.m_pHalfRight : core.m_pHalfLeft).get(), source, at,
                                usable);
            }
        }
    }

    bool Interactive() const override { return false; }
};

}  // namespace

const DisplayMode& M3Mode() {
    static const M3 mode;
    return mode;
}

}  // namespace zub
