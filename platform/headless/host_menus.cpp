// Host API: the host's menus.
#include <platform/menu.h>
#include <zubfisheye/headless.h>

#include "host_text.h"
#include "menus.h"

using namespace zub::platform;
using namespace zub::platform::headless;

namespace {

Hmenu AsMenu(void* menu) { return static_cast<Hmenu>(menu); }

}  // namespace

extern "C" {

ZUB_HEADLESS_API void* ZubHeadless_CreatePopupMenu(void) { return CreatePopupMenu(); }

// TrackPopupMenu gives 0 for a dismissed menu, so an entry with id 0 cannot be told from no
// choice.
ZUB_HEADLESS_API int ZubHeadless_AppendMenuItem(void* menu, const char* label, unsigned id) {
    return AppendMenu(AsMenu(menu), kMfString, id, label) ? 1 : 0;
}

// The submenu's handle travels in the id argument; AppendMenu refuses one that is not a live menu.
ZUB_HEADLESS_API int ZubHeadless_AppendSubmenu(void* menu, const char* label, void* submenu) {
    return AppendMenu(AsMenu(menu), kMfPopup, reinterpret_cast<uintptr_t>(submenu), label) ? 1 : 0;
}

ZUB_HEADLESS_API int ZubHeadless_GetMenuItemCount(void* menu) { return GetMenuItemCount(AsMenu(menu)); }

ZUB_HEADLESS_API int ZubHeadless_GetMenuItem(void* menu, int index, char* label, int labelSize, unsigned* id,
                                             void** submenu) {
    const Menu* m = LookUpMenu(AsMenu(menu));
    if (!m || index < 0 || static_cast<size_t>(index) >= m->items.size()) return 0;
    const MenuItem& item = m->items[static_cast<size_t>(index)];
    // Cuts the label to labelSize - 1 bytes: "Rotate" with a size of 4 arrives as "Rot".
    CopyText(item.label, label, labelSize);
    if (id) *id = item.id;
    // Null for a text entry; this, not the id, tells the kinds apart, as submenu entries carry id
    // 0.
    if (submenu) *submenu = item.submenu;
    return 1;
}

ZUB_HEADLESS_API int ZubHeadless_IsMenuItemChecked(void* menu, int index) {
    const Menu* m = LookUpMenu(AsMenu(menu));
    // An entry that does not exist reads the same as an unchecked one.
    if (!m || index < 0 || static_cast<size_t>(index) >= m->items.size()) return 0;
    return m->items[static_cast<size_t>(index)].checked ? 1 : 0;
}

// Takes the attached submenus along, so their handles find nothing afterwards.
ZUB_HEADLESS_API int ZubHeadless_DestroyMenu(void* menu) { return DestroyMenu(AsMenu(menu)) ? 1 : 0; }
}
