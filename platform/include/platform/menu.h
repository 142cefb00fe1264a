// Popup menus: creating, filling and running them modally.
#ifndef ZUB_PLATFORM_MENU_H
#define ZUB_PLATFORM_MENU_H

#include <platform/types.h>

#include <cstdint>

namespace zub::platform {

Hmenu CreatePopupMenu();
bool DestroyMenu(Hmenu menu);  // destroys its submenus too
// Appends a text entry (kMfString, item = command id; with kMfChecked it
// shows a check mark) or a submenu entry (kMfPopup, item = the submenu's
// handle).
bool AppendMenu(Hmenu menu, unsigned flags, uintptr_t item, const char* label);
// Removes an entry without destroying its submenu (kMfByPosition: by index).
bool RemoveMenu(Hmenu menu, unsigned position, unsigned flags);
int GetMenuItemCount(Hmenu menu);
// Shows the menu with its top-left corner at the screen point and waits for the
// choice; with kTpmReturnCmd returns the chosen id, 0 when nothing was chosen.
int TrackPopupMenu(Hmenu menu, unsigned flags, int x, int y, Hwnd owner);
// Ends the popup menu this thread shows, as if the user dismissed it.
void EndMenu();

}  // namespace zub::platform

#endif
