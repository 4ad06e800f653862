// The LISTBOX class: one selection, strings with item data, sorted or in insertion order,
// and a horizontal extent. LBN_SELCHANGE goes to the parent (with LBS_NOTIFY) only when the
// user changes the selection, never for LB_SETCURSEL.
#include "platform/user/Backend.h"
#include "platform/user/Internal.h"
#include "platform/user/controls/ListItems.h"

namespace plt::user {

LRESULT listBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = userState().window(hwnd);
    if (!w || !w->control || w->control->kind != ControlKind::ListBox)
        return DefWindowProc(hwnd, message, wParam, lParam);
    ControlState& c = *w->control;
    const bool sorted = (w->style & LBS_SORT) != 0;
    const int index = items::indexOf(wParam);
    auto changed = [&] { backend().controlChanged(hwnd); };
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        const char* text = LParamPointer<const char>(lParam);
        if (!text)
            return LB_ERR;
        const int at = items::insert(c, message == LB_ADDSTRING ? -1 : index, text, message == LB_ADDSTRING && sorted);
        if (at == -2)
            return LB_ERRSPACE;
        if (at >= 0)
            changed();
        return at < 0 ? LB_ERR : at;
    }
    case LB_DELETESTRING: {
        const int left = items::erase(c, index);
        if (left >= 0)
            changed();
        return left < 0 ? LB_ERR : left;
    }
    case LB_RESETCONTENT:
        c.items.clear();
        c.current = -1;
        c.topIndex = 0;
        changed();
        return 0;
    case LB_SETCURSEL:
        c.current = items::valid(c, index) ? index : -1;
        changed();
        return c.current < 0 ? LB_ERR : c.current;
    case LB_GETCURSEL:
        return c.current < 0 ? LB_ERR : c.current;
    case LB_GETSEL:
        return items::valid(c, index) ? (index == c.current ? 1 : 0) : LB_ERR;
    case LB_GETTEXT: {
        // The platform gives no buffer size: the caller sizes it with LB_GETTEXTLEN.
        if (!items::valid(c, index))
            return LB_ERR;
        const std::string& text = c.items[std::size_t(index)].text;
        return copyOut(text, lParam, int(text.size()) + 1);
    }
    case LB_GETTEXTLEN:
        return items::valid(c, index) ? LRESULT(c.items[std::size_t(index)].text.size()) : LB_ERR;
    case LB_GETCOUNT:
        return LRESULT(c.items.size());
    case LB_FINDSTRING:
    case LB_SELECTSTRING: {
        const char* text = LParamPointer<const char>(lParam);
        if (!text)
            return LB_ERR;
        const int found = items::find(c, index, text, false);
        if (found >= 0 && message == LB_SELECTSTRING) {
            c.current = found;
            changed();
        }
        return found < 0 ? LB_ERR : found;
    }
    case LB_GETTOPINDEX:
        return c.topIndex;
    case LB_SETTOPINDEX:
        if (!items::valid(c, index))
            return LB_ERR;
        c.topIndex = index;
        changed();
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return c.horizontalExtent;
    case LB_SETHORIZONTALEXTENT:
        c.horizontalExtent = wParam;
        changed();
        return 0;
    case LB_GETITEMDATA:
        return items::valid(c, index) ? LRESULT(c.items[std::size_t(index)].data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!items::valid(c, index))
            return LB_ERR;
        c.items[std::size_t(index)].data = DWORD(lParam);
        return 0;
    case LB_SETSEL:
    case LB_GETSELCOUNT:
        return LB_ERR; // single-selection list boxes only
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace plt::user
