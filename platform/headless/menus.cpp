#include "menus.h"

#include <platform/menu.h>

#include <utility>

#include "handles.h"
#include "messages.h"
#include "responders.h"

namespace zub::platform {

using namespace headless;

namespace {

HandleTable<Hmenu, Menu>& Menus() {
    static HandleTable<Hmenu, Menu> table;
    return table;
}

// kMfByPosition clear: by command id, in submenus too.
bool RemoveByCommand(Menu& menu, unsigned id) {
    for (auto it = menu.items.begin(); it != menu.items.end(); ++it) {
        if (!it->submenu && it->id == id) {
            menu.items.erase(it);
            return true;
        }
        if (Menu* sub = LookUpMenu(it->submenu); sub && RemoveByCommand(*sub, id)) return true;
    }
    return false;
}

// The flag EndMenu raises for the menu being tracked, null when none is.
bool*& TrackedMenuEnded() {
    static bool* ended = nullptr;
    return ended;
}

}  // namespace

namespace headless {

Menu* LookUpMenu(Hmenu menu) { return menu ? Menus().Find(menu) : nullptr; }

}  // namespace headless

Hmenu CreatePopupMenu() { return Menus().Add(std::make_unique<Menu>()); }

bool DestroyMenu(Hmenu menu) {
    // Taken out of the table first, so a menu that reaches itself ends.
    const std::unique_ptr<Menu> gone = menu ? Menus().Remove(menu) : nullptr;
    if (!gone) return false;
    for (const MenuItem& item : gone->items) {
        if (item.submenu) DestroyMenu(item.submenu);
    }
    return true;
}

bool AppendMenu(Hmenu menu, unsigned flags, uintptr_t item, const char* label) {
    Menu* m = LookUpMenu(menu);
    if (!m) return false;
    const std::string text = label ? label : "";
    if (flags & kMfPopup) {
        const Hmenu submenu = reinterpret_cast<Hmenu>(item);
        if (!LookUpMenu(submenu)) return false;
        m->items.push_back({text, 0, submenu});
    } else {
        m->items.push_back({text, static_cast<unsigned>(item), nullptr, (flags & kMfChecked) != 0});
    }
    return true;
}

bool RemoveMenu(Hmenu menu, unsigned position, unsigned flags) {
    Menu* m = LookUpMenu(menu);
    if (!m) return false;
    if (!(flags & kMfByPosition)) return RemoveByCommand(*m, position);
    if (position >= m->items.size()) return false;
    m->items.erase(m->items.begin() + position);
    return true;
}

int GetMenuItemCount(Hmenu menu) {
    const Menu* m = LookUpMenu(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

// The menu responder plays the user. Without kTpmReturnCmd the choice goes to
// the owner as a posted WM_COMMAND and the result only tells whether there
// was one.
int TrackPopupMenu(Hmenu menu, unsigned flags, int x, int y, Hwnd owner) {
    const Responders responders = CurrentResponders();
    if (!LookUpMenu(menu) || !responders.menu) return 0;
    bool ended = false;
    bool* const outer = std::exchange(TrackedMenuEnded(), &ended);
    unsigned chosen = responders.menu(responders.menuContext, menu, x, y);
    TrackedMenuEnded() = outer;
    // A menu ended while it was up was dismissed, whatever the user picked.
    if (ended) chosen = 0;
    if (flags & kTpmReturnCmd) return static_cast<int>(chosen);
    if (chosen != 0) PostToWindow(owner, kWmCommand, MakeWParam(chosen, 0), 0);
    return chosen != 0;
}

void EndMenu() {
    if (bool* ended = TrackedMenuEnded()) *ended = true;
}

}  // namespace zub::platform
