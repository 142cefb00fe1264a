// Popup menus on USER.
#include <platform/menu.h>
#include <windows.h>

namespace zub::platform {

// Forwards menu calls to USER directly, since the framework's menu handle is the system's own
// type.
Hmenu CreatePopupMenu() { return ::CreatePopupMenu(); }

bool DestroyMenu(Hmenu menu) { return ::DestroyMenu(menu) != FALSE; }

bool AppendMenu(Hmenu menu, unsigned flags, uintptr_t item, const char* label) {
    return ::AppendMenuA(menu, flags, item, label) != FALSE;
}

// With flags 0 the position is taken as a command id instead of an index.
bool RemoveMenu(Hmenu menu, unsigned position, unsigned flags) { return ::RemoveMenu(menu, position, flags) != FALSE; }

int GetMenuItemCount(Hmenu menu) { return ::GetMenuItemCount(menu); }

int TrackPopupMenu(Hmenu menu, unsigned flags, int x, int y, Hwnd owner) {
    // Without kTpmReturnCmd the result only tells success or failure.
    return ::TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
}

void EndMenu() { ::EndMenu(); }

}  // namespace zub::platform
