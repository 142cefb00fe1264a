// The interaction state of one viewer: scale, positions, zoom steps, AutoPan,
// the map flags and the mouse, shared by its frame, mouse and menu handlers.
// Every viewer owns one, so viewers side by side do not disturb each other;
// the state a destroyed viewer leaves seeds the next one (inherited_state.h).
// Only the viewer window's thread touches it.
//
// Each member names the module-level value it holds in the comment beside it.
#ifndef ZUB_VIEWER_VIEWER_STATE_H
#define ZUB_VIEWER_VIEWER_STATE_H

#include <zubfisheye/engine.h>

#include <cstdint>

#include "layout.h"

namespace zub {

// The display mode; none while the alignment dialog or Open File runs.
// kView, one view filling the window, is the hosts' alone.
enum class Mode : uint8_t { kNone, kM1, kM2, kM3, kView };

// What a view keeps between frames (N in the names: the view's id).
struct ViewState {
    Position position;       // g_nViewNX, g_nViewNY; view 6: g_nAutoPanX, g_nAutoPanY
    Position drag = {0, 0};  // g_nDragNX, g_nDragNY: accumulated drag in pixels
    int32_t zoom = 0;        // g_nZoomN: zoom step, 0..28

    bool operator==(const ViewState&) const = default;
};

struct ViewStates {
    ViewState view6 = {{90, 540}};
    ViewState view1 = {{250, 540}};
    ViewState view3 = {{570, 540}};
    ViewState view4 = {{400, 540}};

    // The state of a view other than none.
    ViewState& operator[](View view) { return this->*Member(view); }
    const ViewState& operator[](View view) const { return this->*Member(view); }
    bool operator==(const ViewStates&) const = default;

private:
    static constexpr ViewState ViewStates::*Member(View view) {
        constexpr ViewState ViewStates::*kById[] = {
            nullptr, &ViewStates::view1, nullptr, &ViewStates::view3, &ViewStates::view4, nullptr, &ViewStates::view6,
        };
        return kById[static_cast<int32_t>(view)];
    }
};

// Every view back to the widest zoom step.
void ResetZoomSteps(ViewStates& views);


struct ViewerState {
    // Window scale: one factor that fits the mode's layout in the client area,
    // or with fillWindow the client size over the size at window
    // initialisation, each axis on its own.
    float scaleX = 1.0f;  // g_fScaleX
    float scaleY = 1.0f;  // g_fScaleY
    bool fillWindow = false;
    // Where the layout's top-left corner stands in the client area: centred
    // with one factor, the corner with fillWindow.
    Position layoutOrigin = {0, 0};
    int32_t initCx = 0;   // g_nInitCx
    int32_t initCy = 0;   // g_nInitCy

    Mode mode = Mode::kNone;    // m_bModeM1, m_bModeM2, m_bModeM3
    Position cur = {320, 550};  // g_nCurX, g_nCurY: the position being dragged or picked
    ViewStates views;
    bool autoPan = true;   // g_bAutoPan: view 6 advances on processed frames
    int32_t panTimer = 0;  // g_nPanTimer: identifier of the last start of timer 1

    bool rebuildMap = false;     // g_bRebuildMap
    bool mapReady = false;       // g_bMapReady
    bool viewsInit = false;      // g_bViewsInit
    bool firstTickDone = false;  // g_bFirstTickDone

    // Mouse.
    Position down = {160, 120};     // g_nDownX, g_nDownY: the last accepted press
    Position last = {0, 0};         // g_nLastX, g_nLastY: the previous move
    bool lButtonDown = false;       // g_bLButtonDown
    bool dragging = false;          // g_bDragging
    View hitView = View::kNone;     // g_nHitView: the view pressed last
    View activeView = View::kNone;  // g_nActiveView: the view being dragged
    bool panoPick = false;          // g_bPanoPick: an M2 strip pick is in force
    Position pick = {0, 0};         // g_nPickX, g_nPickY: the pick anchor
    Position offset = {0, 0};       // g_nOffsetX, g_nOffsetY: offset of the last drag mapping

    // The circle OnResetView restores: the last one a frame, an alignment or
    // the host set.
    Circle savedCircle = {};  // g_nSavedCenterRow, g_nSavedCenterCol, g_nSavedRadius (radiusV: the same)

    bool operator==(const ViewerState&) const = default;
};

}  // namespace zub

#endif
