/*
 * Builds, edits and queries menu trees kept in the handle table of userState(), where an item
 * refers to its popup by handle rather than by pointer. Calls that take an item number with flags
 * resolve it through Menu::find, as a position or as a command id. After an edit, changed() looks
 * for a window whose menu bar reaches the edited menu and has the backend rebuild that bar; a menu
 * no window shows is edited silently. Templates become the same trees through build(), and
 * destroyMenuCore() takes a tree apart from the top down.
 */
#include "platform/user/Menu.h"

#include "platform/user/Backend.h"
#include "platform/user/Internal.h"
#include "platform/user/Resources.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace plt::user {

namespace {

// The menu bar that shows `menu` (itself or as a popup under it), so the backend can
// rebuild it; 0 when no window shows it.
HWND windowShowing(HMENU menu)
{
    UserState& s = userState();
    HWND found = 0;
    // Walks the tree depth first, following popup handles. A handle no longer in the table counts
    // as not containing the menu, so a stale item does not stop the search of its siblings.
    std::function<bool(HMENU)> contains = [&](HMENU root) {
        if (root == menu)
            return true;
        const Menu* m = s.menus.get(root);
        if (!m)
            return false;
        return std::any_of(m->items.begin(), m->items.end(), [&](const MenuItem& i) { return i.popup && contains(i.popup); });
    };
    // Child windows are skipped because they have no menu bar. The first match wins, so a menu
    // reachable from two bars reports one window.
    s.windows.forEach([&](std::uint16_t hwnd, const Window& w) {
        if (!found && !w.isChild() && w.menu && contains(w.menu))
            found = hwnd;
    });
    return found;
}

void changed(HMENU menu)
{
    if (const HWND hwnd = windowShowing(menu))
        backend().menuChanged(hwnd);
}

// Creates the menu first and then fills it, calling itself for each nested list. Returns 0 when
// the table gives no handle, for this menu or for one below it.
HMENU build(const std::vector<MenuItemTemplate>& items, bool popup)
{
    UserState& s = userState();
    auto menu = std::make_unique<Menu>();
    menu->isPopup = popup;
    const HMENU handle = s.menus.insert(std::move(menu));
    if (!handle)
        return 0;
    for (const MenuItemTemplate& t : items) {
        MenuItem item;
        item.text = t.text;
        // The stored flags describe the item itself: MF_POPUP is put back below once the popup
        // really exists, and MF_BYPOSITION only says how a call names an item.
        item.flags = t.flags & ~(MF_POPUP | MF_BYPOSITION);
        // A template entry with no nested items becomes a command carrying an id; one with items
        // becomes a popup and gets no id.
        if (!t.items.empty()) {
            item.popup = build(t.items, true);
            if (!item.popup) {
                // Popups built so far already hang from this menu, so destroying it frees them too
                // and a failed build leaves nothing in the table.
                destroyMenuCore(handle);
                return 0;
            }
            item.flags |= MF_POPUP;
        } else {
            item.id = t.id;
        }
        // The unique_ptr was moved into the table above, so the menu is reached through its handle
        // from here on.
        s.menus.get(handle)->items.push_back(std::move(item));
    }
    return handle;
}

// Turns the arguments of an append, insert or modify call into an item. `idOrPopup` is a popup
// handle when MF_POPUP is set and a command id otherwise, so exactly one of the two fields is
// filled.
MenuItem makeItem(UINT flags, UINT idOrPopup, LPCSTR text)
{
    MenuItem item;
    // These bits say which operation is asked for or how the item is named; kept, they would show
    // up as item state in GetMenuState.
    item.flags = flags & ~(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
    if (flags & MF_POPUP)
        item.popup = HMENU(idOrPopup);
    else
        item.id = idOrPopup;
    // `text` may be a small integer in place of a pointer, and reading that as a string would
    // touch an invalid address. Such items, and separators, keep an empty text.
    if (!(flags & MF_SEPARATOR) && text && !IS_INTRESOURCE(text))
        item.text = text;
    return item;
}

bool validPopupArgument(UINT flags, UINT idOrPopup)
{
    return !(flags & MF_POPUP) || userState().menus.get(HMENU(idOrPopup)) != nullptr;
}

} // namespace

// By position, only this menu is looked at: position 2 in a menu of two items gives nullptr. By
// id, popups are searched depth first in item order and the first match is returned; a popup item
// itself is never matched by id, nor is a separator. The result points into an items vector, so it
// is good only until that vector changes.
MenuItem* Menu::find(UINT item, UINT flags)
{
    if (flags & MF_BYPOSITION)
        return item < items.size() ? &items[item] : nullptr;
    for (MenuItem& i : items) {
        if (i.popup) {
            if (Menu* sub = userState().menus.get(i.popup))
                if (MenuItem* found = sub->find(item, flags))
                    return found;
        } else if (!(i.flags & MF_SEPARATOR) && i.id == item) {
            return &i;
        }
    }
    return nullptr;
}

HMENU menuFromTemplate(HINSTANCE instance, const ResourceId& id)
{
    const MenuTemplate* t = findMenu(instance, id);
    return t ? build(t->items, false) : HMENU(0);
}

// The menu leaves the table before its popups are visited, so a handle met a second time is no
// longer found and the recursion ends there.
bool destroyMenuCore(HMENU menu)
{
    UserState& s = userState();
    std::unique_ptr<Menu> m = s.menus.remove(menu);
    if (!m)
        return false;
    for (const MenuItem& i : m->items)
        if (i.popup)
            destroyMenuCore(i.popup);
    return true;
}

} // namespace plt::user

using namespace plt::user;

HMENU LoadMenu(HINSTANCE instance, LPCSTR name)
{
    return menuFromTemplate(instance, ResourceId::fromCall(name));
}

HMENU CreateMenu()
{
    return userState().menus.insert(std::make_unique<Menu>());
}

HMENU CreatePopupMenu()
{
    auto m = std::make_unique<Menu>();
    m->isPopup = true;
    return userState().menus.insert(std::move(m));
}

// Windows using the menu as their bar are detached first, so none is left with a handle that the
// last step makes invalid.
BOOL DestroyMenu(HMENU menu)
{
    UserState& s = userState();
    if (!s.menus.get(menu))
        return FALSE;
    // A window's menu bar goes with the window; destroying it here leaves the window none.
    s.windows.forEach([&](std::uint16_t hwnd, Window& w) {
        if (!w.isChild() && w.menu == menu) {
            w.menu = 0;
            backend().menuChanged(hwnd);
        }
    });
    return destroyMenuCore(menu) ? TRUE : FALSE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, LPCSTR text)
{
    Menu* m = userState().menus.get(menu);
    if (!m || !validPopupArgument(flags, idOrPopup) || HMENU(idOrPopup) == menu)
        return FALSE;
    m->items.push_back(makeItem(flags, idOrPopup, text));
    changed(menu);
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, LPCSTR text)
{
    Menu* m = userState().menus.get(menu);
    if (!m || !validPopupArgument(flags, idOrPopup) || HMENU(idOrPopup) == menu)
        return FALSE;
    // The end is the default place, used when no item has the given id. A position past the end is
    // cut to it: position 9 in a menu of three items inserts at 3.
    std::size_t at = m->items.size();
    if (flags & MF_BYPOSITION) {
        at = std::min<std::size_t>(position, m->items.size());
    } else {
        for (std::size_t i = 0; i < m->items.size(); ++i)
            if (!m->items[i].popup && m->items[i].id == position)
                at = i;
    }
    m->items.insert(m->items.begin() + std::ptrdiff_t(at), makeItem(flags, idOrPopup, text));
    changed(menu);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    Menu* m = userState().menus.get(menu);
    if (!m)
        return FALSE;
    // `item` stays valid through the search below because nothing is erased until its address has
    // been found.
    MenuItem* item = m->find(position, flags);
    if (!item)
        return FALSE;
    // The item may sit in a popup of `menu`: remove it from the menu that holds it.
    std::function<bool(HMENU)> eraseFrom = [&](HMENU owner) {
        Menu* om = userState().menus.get(owner);
        if (!om)
            return false;
        for (auto it = om->items.begin(); it != om->items.end(); ++it) {
            if (&*it == item) {
                // The popup handle is copied first, since erase() invalidates the iterator. The
                // true result then ends the walk at each level before a changed vector is iterated
                // further.
                const HMENU popup = it->popup;
                om->items.erase(it);
                if (popup)
                    destroyMenuCore(popup);
                return true;
            }
            if (it->popup && eraseFrom(it->popup))
                return true;
        }
        return false;
    };
    eraseFrom(menu);
    changed(menu);
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, LPCSTR text)
{
    Menu* m = userState().menus.get(menu);
    if (!m || !validPopupArgument(flags, idOrPopup))
        return FALSE;
    MenuItem* item = m->find(position, flags);
    if (!item)
        return FALSE;
    *item = makeItem(flags, idOrPopup, text);
    changed(menu);
    return TRUE;
}

HMENU GetMenu(HWND hwnd)
{
    const Window* w = userState().window(hwnd);
    return w && !w->isChild() ? w->menu : HMENU(0);
}

// A `menu` of 0 takes the bar away. The previous bar is not destroyed here: it stays in the table
// under its own handle.
BOOL SetMenu(HWND hwnd, HMENU menu)
{
    UserState& s = userState();
    Window* w = s.window(hwnd);
    if (!w || w->isChild() || (menu != 0 && !s.menus.get(menu)))
        return FALSE;
    w->menu = menu;
    backend().menuChanged(hwnd);
    // The menu bar takes from (or gives back to) the client area.
    setWindowRect(hwnd, w->rect, true, false);
    return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    Menu* m = userState().menus.get(menu);
    if (!m || position < 0 || std::size_t(position) >= m->items.size())
        return 0;
    return m->items[std::size_t(position)].popup;
}

HMENU GetSystemMenu(HWND, BOOL)
{
    return 0; // the window system draws the system menu
}

int GetMenuItemCount(HMENU menu)
{
    const Menu* m = userState().menus.get(menu);
    return m ? int(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    Menu* m = userState().menus.get(menu);
    if (!m || position < 0 || std::size_t(position) >= m->items.size())
        return UINT(-1);
    const MenuItem& item = m->items[std::size_t(position)];
    return item.popup ? UINT(-1) : item.id;
}

// For a popup the item count goes in the high byte and the flags in the low one: three items with
// MF_POPUP (0x10) give 0x310. A command returns its flags unshifted, and -1 means no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    Menu* m = userState().menus.get(menu);
    MenuItem* i = m ? m->find(item, flags) : nullptr;
    if (!i)
        return UINT(-1);
    if (i->popup) {
        const Menu* sub = userState().menus.get(i->popup);
        return (UINT(sub ? sub->items.size() : 0) << 8) | (i->flags & 0xFF);
    }
    return i->flags;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags)
{
    Menu* m = userState().menus.get(menu);
    MenuItem* i = m ? m->find(item, flags) : nullptr;
    if (!i || !buffer || size <= 0)
        return 0;
    // One byte is kept for the NUL: "Close" into a buffer of 4 gives "Clo" and returns 3.
    const std::size_t n = std::min(i->text.size(), std::size_t(size - 1));
    std::memcpy(buffer, i->text.data(), n);
    buffer[n] = '\0';
    return int(n);
}

// `flags` carries both how `item` is named and the new check state. The result is the previous
// MF_CHECKED bit, so 0 means unchecked and -1 means there was no such item.
UINT CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    Menu* m = userState().menus.get(menu);
    MenuItem* i = m ? m->find(item, flags) : nullptr;
    if (!i)
        return UINT(-1);
    const UINT old = i->flags & MF_CHECKED;
    i->flags = (i->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    changed(menu);
    return old;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    Menu* m = userState().menus.get(menu);
    MenuItem* i = m ? m->find(item, flags) : nullptr;
    if (!i)
        return UINT(-1);
    const UINT old = i->flags & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced together, so passing neither enables the item whichever of them was
    // set.
    i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    changed(menu);
    return old;
}

void DrawMenuBar(HWND hwnd)
{
    if (userState().window(hwnd))
        backend().menuChanged(hwnd);
}
