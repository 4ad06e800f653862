// The COMBOBOX class. A drop-down list (CBS_DROPDOWNLIST) shows the selected item as its
// text; the other kinds keep an edit text of their own, which selecting an item replaces.
// CBN_SELCHANGE goes to the parent only when the user changes the selection.
#include "platform/user/Backend.h"
#include "platform/user/Internal.h"
#include "platform/user/controls/ListItems.h"

namespace plt::user {

namespace {

bool isDropDownList(const Window& w)
{
    return (w.style & 0x03) == CBS_DROPDOWNLIST;
}

void selectionToText(Window& w)
{
    const ControlState& c = *w.control;
    w.text = items::valid(c, c.current) ? c.items[std::size_t(c.current)].text : std::string();
}

} // namespace

LRESULT comboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = userState().window(hwnd);
    if (!w || !w->control || w->control->kind != ControlKind::ComboBox)
        return DefWindowProc(hwnd, message, wParam, lParam);
    ControlState& c = *w->control;
    const bool sorted = (w->style & CBS_SORT) != 0;
    const int index = items::indexOf(wParam);
    auto changed = [&] { backend().controlChanged(hwnd); };
    switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        const char* text = LParamPointer<const char>(lParam);
        if (!text)
            return CB_ERR;
        const int at = items::insert(c, message == CB_ADDSTRING ? -1 : index, text, message == CB_ADDSTRING && sorted);
        if (at == -2)
            return CB_ERRSPACE;
        if (at >= 0)
            changed();
        return at < 0 ? CB_ERR : at;
    }
    case CB_DELETESTRING: {
        const int left = items::erase(c, index);
        if (left < 0)
            return CB_ERR;
        if (isDropDownList(*w))
            selectionToText(*w);
        changed();
        return left;
    }
    case CB_RESETCONTENT:
        c.items.clear();
        c.current = -1;
        if (isDropDownList(*w))
            w->text.clear();
        changed();
        return CB_OKAY;
    case CB_SETCURSEL:
        c.current = items::valid(c, index) ? index : -1;
        selectionToText(*w);
        changed();
        return c.current < 0 ? CB_ERR : c.current;
    case CB_GETCURSEL:
        return c.current < 0 ? CB_ERR : c.current;
    case CB_GETLBTEXT: {
        if (!items::valid(c, index))
            return CB_ERR;
        const std::string& text = c.items[std::size_t(index)].text;
        return copyOut(text, lParam, int(text.size()) + 1);
    }
    case CB_GETLBTEXTLEN:
        return items::valid(c, index) ? LRESULT(c.items[std::size_t(index)].text.size()) : CB_ERR;
    case CB_GETCOUNT:
        return LRESULT(c.items.size());
    case CB_FINDSTRING:
    case CB_SELECTSTRING: {
        const char* text = LParamPointer<const char>(lParam);
        if (!text)
            return CB_ERR;
        const int found = items::find(c, index, text, false);
        if (found >= 0 && message == CB_SELECTSTRING) {
            c.current = found;
            selectionToText(*w);
            changed();
        }
        return found < 0 ? CB_ERR : found;
    }
    case CB_GETITEMDATA:
        return items::valid(c, index) ? LRESULT(c.items[std::size_t(index)].data) : CB_ERR;
    case CB_SETITEMDATA:
        if (!items::valid(c, index))
            return CB_ERR;
        c.items[std::size_t(index)].data = DWORD(lParam);
        return CB_OKAY;
    case CB_LIMITTEXT:
        c.limit = wParam == 0 ? kEditDefaultLimit : wParam;
        return TRUE;
    case CB_SHOWDROPDOWN:
        c.droppedDown = wParam != 0;
        changed();
        return TRUE;
    case WM_SETTEXT:
        if (isDropDownList(*w)) {
            // The text of a drop-down list is its selection: an item's text selects it.
            const char* text = LParamPointer<const char>(lParam);
            const int found = text ? items::find(c, -1, text, true) : -1;
            if (found < 0)
                return CB_ERR;
            c.current = found;
            selectionToText(*w);
            changed();
            return TRUE;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace plt::user
