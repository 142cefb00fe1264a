// A display mode as a type: its command's resets, the band of pan positions
// its views take, its layout and drawing, what a press, a drag and the wheel
// do in it. The table of modes gives each its command, menu label and name;
// a new mode is one more file and one more row.
#ifndef ZUB_VIEWER_DISPLAY_MODE_H
#define ZUB_VIEWER_DISPLAY_MODE_H

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "layout.h"
#include "viewer_state.h"

namespace zub {

class ViewerCore;

class DisplayMode {
public:
    virtual ~DisplayMode() = default;

    // The mode command: what it resets and sets, the mode flag included.
    virtual void Enter(ViewerCore& core) const = 0;
    // The radial value of the turned window of a pan position, none outside
    // the band of positions the mode's views take.
    virtual std::optional<int32_t> Reach(Position at) const = 0;
    // What the mode's layout covers at scale 1.
    virtual Size Extent() const = 0;
    // Whether the chain of whole frames unwraps the panorama for the mode.
    virtual bool ShowsPanorama() const = 0;
    // What a processed frame does before AutoPan advances.
    virtual void BeforeAutoPan(ViewerCore&) const {}
    // Draws the mode's pictures of a processed frame.
    virtual void Draw(ViewerCore& core) const = 0;

    // Whether the left button drags views and the wheel zooms them.
    virtual bool Interactive() const { return true; }
    // A press at the state's press point: the view or the strip pressed.
    virtual void Press(ViewerCore&) const {}
    // The pan position a move by (dx, dy) to (x, y) gives the pressed view.
    virtual Position Drag(ViewerCore& core, int32_t dx, int32_t dy, int32_t x, int32_t y) const;
    // Where a view is drawn at the state's scale, none where the mode shows it not.
    virtual std::optional<Placement> PlacementOf(View, const ViewerState&) const { return std::nullopt; }
    // The image a one-pass view drawn into the placement is zoomed to: the
    // standard view size, which the drawing stretches.
    virtual Size DirectImage(Placement, Size viewSize) const { return viewSize; }
    // The views the mode shows, in the order the wheel holds their zoom steps.
    virtual std::span<const View> Shown() const { return {}; }
    // The views the mode shows in reading order, as hosts number them from 1.
    virtual std::span<const View> Numbered() const { return {}; }
    // The rows y of the pan positions a shown view may be aimed at with the
    // zoom step, those its drags reach, lowest first; none (first > last)
    // for a view hosts cannot aim.
    virtual std::pair<int32_t, int32_t> AimRows(View, int32_t zoom) const;
    // Aims a view at a pan position of those rows, as a drag that ends there
    // would leave it: it shows that position from the next frame on, and a
    // drag of it moves on from there.
    virtual void Aim(ViewerCore& core, View view, Position at) const;
};

// The band of pan positions M1's views take (0 <= x < 640, 510 < y < 570)
// and their reach, trunc((y - 585) x 7.7).
inline std::optional<int32_t> GridBandReach(Position at) {
    if (at.x < 0 || at.x >= 640 || at.y <= 510 || at.y >= 570) return std::nullopt;
    return static_cast<int32_t>((at.y - 585) * 7.7);
}

// The band of pan positions M2's and M3's views take (3 <= x < 643,
// 345 < y < 545) and their reach, `origin` - y.
inline std::optional<int32_t> StripBandReach(Position at, int32_t origin) {
    if (at.x < 3 || at.x >= 643 || at.y <= 345 || at.y >= 545) return std::nullopt;
    return origin - at.y;
}

struct DisplayModeEntry {
    Mode mode;
    int32_t command;    // 0: a mode for hosts alone, not in the viewer's menu
    const char* label;  // in the context menu's Camera_Mode popup, where it has a command
    const char* name;   // for hosts' options: "m1", "m2", "m3", "view"
    const DisplayMode& behaviour;
};

// Every mode, in the order of the menu.
std::span<const DisplayModeEntry> DisplayModes();
// The mode's behaviour; none for no mode.
const DisplayMode* DisplayModeOf(Mode mode);
// The mode a command chooses; none for any other command.
const DisplayModeEntry* DisplayModeCommanded(int32_t command);
// The row of a mode; none for no mode.
const DisplayModeEntry* DisplayModeEntryOf(Mode mode);
// The mode of a name, in either case; none for any other name.
const DisplayModeEntry* DisplayModeNamed(std::string_view name);

// The modes, each in its file.
const DisplayMode& M1Mode();
const DisplayMode& M2Mode();
const DisplayMode& M3Mode();
const DisplayMode& SingleViewMode();

}  // namespace zub

#endif
