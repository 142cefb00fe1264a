// Popup menus in memory.
#ifndef ZUB_PLATFORM_HEADLESS_MENUS_H
#define ZUB_PLATFORM_HEADLESS_MENUS_H

#include <platform/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zub::platform::headless {

struct MenuItem {
    std::string label;
    unsigned id;    // text entries
    Hmenu submenu;  // submenu entries; null for text entries
    bool checked = false;
};

struct Menu {
    std::vector<MenuItem> items;
};

Menu* LookUpMenu(Hmenu menu);

}  // namespace zub::platform::headless

#endif
