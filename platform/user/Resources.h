// The compiled-in resources of a module: menus, dialog templates, string tables and icons,
// looked up by module (instance handle) and resource name the way the platform's resource
// calls look them up. A program registers its tables once at start, before it loads any.
#pragma once

#include "platform/Win16Types.h"
#include "platform/user/DialogTemplate.h"
#include "platform/user/ResourceId.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plt::user {

// MENUITEM / POPUP statements. A popup has items and no id.
struct MenuItemTemplate {
    std::string text; // "&Setup"; empty with MF_SEPARATOR
    UINT id = 0;
    UINT flags = 0; // MF_GRAYED, MF_CHECKED, MF_SEPARATOR, MF_HELP ...; MF_POPUP is implied by items
    std::vector<MenuItemTemplate> items;
};

struct MenuTemplate {
    std::vector<MenuItemTemplate> items;
};

// An icon's picture: width x height 0x00RRGGBB pixels, top row first; kTransparent marks
// pixels that show what is under the icon.
struct IconImage {
    static constexpr std::uint32_t kTransparent = 0xFF000000u;
    int width = 32;
    int height = 32;
    std::vector<std::uint32_t> pixels;
};

struct StringResource {
    UINT id = 0;
    std::string text;
};

template <class T>
struct Named {
    ResourceId id;
    T value;
};

// Everything a module holds. Names are unique per kind; the first of two equal names wins.
struct ResourceTable {
    std::vector<Named<MenuTemplate>> menus;
    std::vector<Named<DialogTemplate>> dialogs;
    std::vector<Named<IconImage>> icons;
    std::vector<StringResource> strings;
};

// Gives `module` its resources, replacing any it had. Module 0 is the program itself.
void registerResources(HINSTANCE module, ResourceTable table);
// Forgets every module's resources (tests).
void clearResources();

const MenuTemplate* findMenu(HINSTANCE module, const ResourceId& id);
const DialogTemplate* findDialog(HINSTANCE module, const ResourceId& id);
const IconImage* findIcon(HINSTANCE module, const ResourceId& id);
const std::string* findString(HINSTANCE module, UINT id);

} // namespace plt::user
