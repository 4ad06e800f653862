// Menus: a menu bar or a popup, each an ordered list of items. A popup item owns its popup:
// destroying a menu destroys the popups under it. A window owns the menu bar it was made
// with and destroys it with itself.
#pragma once

#include "platform/user/User.h"

#include <string>
#include <vector>

namespace plt::user {

struct MenuItem {
    std::string text;
    UINT id = 0;
    UINT flags = 0; // MF_* state and kind bits, without MF_BYPOSITION
    HMENU popup = 0;
};

struct Menu {
    bool isPopup = false;
    std::vector<MenuItem> items;

    // The item named by command id (searching popups too) or by position; nullptr when none.
    MenuItem* find(UINT item, UINT flags);
};

} // namespace plt::user
