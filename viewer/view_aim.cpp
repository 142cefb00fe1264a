/*
 * Translates between pan and tilt angles and positions in the panorama. AimView searches the rows
 * its mode allows for the nearest tilt and lets the mode store the position with a matching drag;
 * AimOf reads the angles back through the same formulas.
 */
#include "view_aim.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "display_mode.h"
#include "hit_test.h"
#include "viewer_core.h"

namespace zub {

int32_t PanOfX(int32_t x) { return static_cast<int32_t>(WrapX(x) * 1.125 * 0.5); }

// Pan 1 gives 24 / 9 = 2, and 2 x 9 / 16 truncates to 1 again. Negative angles wrap, so -1 counts
// as 359 and gives 639.
int32_t XOfPan(int32_t pan) {
    pan %= 360;
    if (pan < 0) pan += 360;
    // The least x whose trunc(x x 9 / 16) is the angle.
    return (16 * pan + 8) / 9;
}

double TiltOfReach(int32_t reach) {
    // Reach 340 gives a centre of 0 and a tilt of 90 degrees; reach 580 gives 240 and 45 degrees.
    const double centre = std::abs(reach - 100) - 240;
    return 90.0 * (1.0 - centre / 480.0);
}

namespace {

bool Shown(const DisplayMode* mode, View view) {
    if (!mode) return false;
    const std::span<const View> views = mode->Numbered();
    return std::find(views.begin(), views.end(), view) != views.end();
}

}  // namespace

bool ViewerCore::AimView(View view, const ViewAim& aim) {
    const DisplayMode* const mode = DisplayModeOf(m_state.mode);
    if (!Shown(mode, view) || aim.zoom < 0 || aim.zoom > kMaxZoomStep || !std::isfinite(aim.tilt)) return false;
    const int32_t x = XOfPan(aim.pan);
    // The row whose tilt is nearest, the first of equals.
    const auto [first, last] = mode->AimRows(view, aim.zoom);
    std::optional<Position> best;
    double bestMiss = 0;
    for (int32_t y = first; y <= last; ++y) {
        const std::optional<int32_t> reach = mode->Reach({x, y});
        if (!reach) continue;
        const double miss = std::abs(TiltOfReach(*reach) - aim.tilt);
        if (!best || miss < bestMiss) {
            best = Position{x, y};
            bestMiss = miss;
        }
    }
    if (!best) return false;
    // Stored only once a row is found, so a refused aim changes nothing, and before Aim, whose
    // drag limits may depend on it.
    m_state.views[view].zoom = aim.zoom;
    mode->Aim(*this, view, *best);
    return true;
}

std::optional<ViewAim> ViewerCore::AimOf(View view) const {
    const DisplayMode* const mode = DisplayModeOf(m_state.mode);
    if (!Shown(mode, view)) return std::nullopt;
    const ViewState& v = m_state.views[view];
    // View 6 held by the user stands at the current position.
    const bool held = view == View::k6 && !m_state.autoPan && m_state.activeView == View::k6;
    const Position at = held ? m_state.cur : v.position;
    const std::optional<int32_t> reach = mode->Reach(at);
    if (!reach) return std::nullopt;
    return ViewAim{PanOfX(at.x), TiltOfReach(*reach), v.zoom};
}

}  // namespace zub
