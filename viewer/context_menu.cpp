// The right button asks the host for a menu, appends the "Fisheye Option"
// popup, runs the component's own choices and posts every other one to the host.
#include <platform/menu.h>
#include <platform/system.h>
#include <resource.h>

#include <utility>

#include "display_mode.h"
#include "fisheye_dlg.h"
#include "host_handles.h"

namespace zub {

using platform::Hmenu;
using platform::Hwnd;
using platform::kMfByPosition;
using platform::kMfPopup;
using platform::kMfString;
using platform::kTpmReturnCmd;
using platform::kWmCommand;
using platform::Message;
using platform::Point;

namespace {

// A popup menu destroyed with its submenus when it goes.
class OwnedMenu {
public:
    OwnedMenu() : m_menu(platform::CreatePopupMenu()) {}
    ~OwnedMenu() { platform::DestroyMenu(m_menu); }
    OwnedMenu(const OwnedMenu&) = delete;
    OwnedMenu& operator=(const OwnedMenu&) = delete;
    Hmenu get() const { return m_menu; }
    // Hands the menu over to a parent menu that destroys it.
    Hmenu release() { return std::exchange(m_menu, nullptr); }

private:
    Hmenu m_menu;
};

}  // namespace

void CFishEyeDlg::BuildOptionMenu(Hmenu popup) {
    OwnedMenu cameraMode;
    for (const DisplayModeEntry& mode : DisplayModes())
        if (mode.command != 0)
            platform::AppendMenu(cameraMode.get(), kMfString, static_cast<uintptr_t>(mode.command), mode.label);
    // In the order of the positions the public header gives them.
    platform::AppendMenu(popup, kMfString, ID_IMAGE_ALIGNMENT, ZUBFISHEYE_MENU_IMAGE_ALIGNMENT);
    if (platform::AppendMenu(popup, kMfPopup, reinterpret_cast<uintptr_t>(cameraMode.get()),
                             ZUBFISHEYE_MENU_CAMERA_MODE))
        cameraMode.release();
    platform::AppendMenu(popup, kMfString, ID_AUTOPAN_ON, ZUBFISHEYE_MENU_AUTOPAN);
    platform::AppendMenu(popup, kMfString | (m_core.m_state.fillWindow ? platform::kMfChecked : 0), ID_FILL_WINDOW,
                         ZUBFISHEYE_MENU_FILL_WINDOW);
}

bool CFishEyeDlg::DispatchMenuCommand(int id) {
    if (const DisplayModeEntry* mode = DisplayModeCommanded(id)) {
        m_core.EnterMode(mode->mode);
        return true;
    }
    switch (id) {
        case ID_AUTOPAN_ON: OnAutoPanOn(); return true;
        case ID_FILL_WINDOW: OnFillWindow(); return true;
        case ID_IMAGE_ALIGNMENT: OnImageAlignment(); return true;
        default: return false;
    }
}

intptr_t CFishEyeDlg::OnRButtonDown(const Message&) {
    const Point cursor = platform::GetCursorPos();
    if (!m_pHost) return Default();
    ZF_HWND hostTarget = nullptr;
    const Hmenu menu = FromHost(m_pHost->GetContextMenu(false, &hostTarget));
    const Hwnd target = FromHost(hostTarget);
    // The host may destroy the viewer in its callback or while the menu is
    // up: the exchange then ends there and nothing more reaches the host.
    if (m_bClosed) return 0;
    int id = 0;
    if (menu) {
        // The entry is taken out again afterwards, so the host's menu stays as
        // it was handed over and does not grow with every press.
        OwnedMenu option;
        BuildOptionMenu(option.get());
        const bool appended = platform::AppendMenu(menu, kMfPopup, reinterpret_cast<uintptr_t>(option.get()),
                                                   ZUBFISHEYE_MENU_FISHEYE_OPTION);
        m_bMenuOpen = true;
        id = platform::TrackPopupMenu(menu, kTpmReturnCmd, cursor.x, cursor.y, GetSafeHwnd());
        m_bMenuOpen = false;
        if (appended)
            platform::RemoveMenu(menu, static_cast<unsigned>(platform::GetMenuItemCount(menu) - 1), kMfByPosition);
    }
    if (m_bClosed) return 0;
    // A host that names no window gets nothing.
    if (!DispatchMenuCommand(id) && target) platform::PostMessage(target, kWmCommand, static_cast<uintptr_t>(id), 0);
    return Default();
}

}  // namespace zub
