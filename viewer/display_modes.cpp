// The table of display modes, and what every mode shares.
#include <resource.h>

#include <algorithm>
#include <cctype>

#include "display_mode.h"
#include "viewer_core.h"

namespace zub {

// Finds a display mode's row by mode, menu command or host name, searching one small table from
// the top. Entering a mode looks up its row and lets that row's behaviour change the core; where
// no row matches, the lookups give null and the core stays as it was. The table is a static local,
// so pointers to its rows stay valid after the call.
std::span<const DisplayModeEntry> DisplayModes() {
    static const DisplayModeEntry kModes[] = {
        {Mode::kM1, ID_MODE_M1, ZUBFISHEYE_MENU_MODE_M1, "m1", M1Mode()},
        {Mode::kM2, ID_MODE_M2, ZUBFISHEYE_MENU_MODE_M2, "m2", M2Mode()},
        {Mode::kM3, ID_MODE_M3, ZUBFISHEYE_MENU_MODE_M3, "m3", M3Mode()},
        {Mode::kView, 0, "Single_View", "view", SingleViewMode()},
    };
    return kModes;
}

const DisplayModeEntry* DisplayModeEntryOf(Mode mode) {
    for (const DisplayModeEntry& entry : DisplayModes())
        if (entry.mode == mode) return &entry;
    return nullptr;
}

const DisplayMode* DisplayModeOf(Mode mode) {
    const DisplayModeEntry* entry = DisplayModeEntryOf(mode);
    return entry ? &entry->behaviour : nullptr;
}

const DisplayModeEntry* DisplayModeNamed(std::string_view name) {
    // Only the caller's name is lowered, so names in the table must be lower case: "M2" finds
    // "m2". The cast keeps negative char values out of tolower, which is undefined for them.
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    for (const DisplayModeEntry& entry : DisplayModes()) {
        // Sizes are compared first because std::equal reads as many characters of the caller's
        // name as the row's name has.
        const std::string_view own = entry.name;
        if (own.size() == name.size() &&
            std::equal(own.begin(), own.end(), name.begin(), [&](char a, char b) { return a == lower(b); }))
            return &entry;
    }
    return nullptr;
}

const DisplayModeEntry* DisplayModeCommanded(int32_t command) {
    // Command 0 must match nothing: a context menu closed without a choice yields id 0, which
    // would otherwise enter the kView row.
    for (const DisplayModeEntry& entry : DisplayModes())
        if (entry.command != 0 && entry.command == command) return &entry;
    return nullptr;
}

Position DisplayMode::Drag(ViewerCore& core, int32_t, int32_t, int32_t, int32_t) const { return core.m_state.cur; }

std::pair<int32_t, int32_t> DisplayMode::AimRows(View, int32_t) const { return {0, -1}; }

// Only the position changes, the zoom stays; it is stored without a check against AimRows.
void DisplayMode::Aim(ViewerCore& core, View view, Position at) const { core.m_state.views[view].position = at; }

void ViewerCore::EnterMode(Mode mode) {
    if (const DisplayMode* behaviour = DisplayModeOf(mode)) behaviour->Enter(*this);
}

void ViewerCore::OnFullScreen() {
    m_window.InvalidateAll();
    m_window.Maximize();
}

}  // namespace zub
