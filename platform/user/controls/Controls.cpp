// What the control classes share: their kinds, notifications and text copying.
#include "platform/user/Internal.h"

#include <algorithm>
#include <cstring>

namespace plt::user {

bool controlKindOfClass(const std::string& upperName, ControlKind& kind)
{
    static const std::pair<const char*, ControlKind> kClasses[] = {
        {"BUTTON", ControlKind::Button},
        {"EDIT", ControlKind::Edit},
        {"STATIC", ControlKind::Static},
        {"LISTBOX", ControlKind::ListBox},
        {"COMBOBOX", ControlKind::ComboBox},
    };
    for (const auto& [name, k] : kClasses) {
        if (upperName == name) {
            kind = k;
            return true;
        }
    }
    return false;
}

ControlState* controlOf(HWND hwnd, ControlKind kind)
{
    Window* w = userState().window(hwnd);
    if (!w || !w->control || w->control->kind != kind)
        return nullptr;
    return w->control.get();
}

void notifyParent(HWND control, WORD code, bool post)
{
    const Window* w = userState().window(control);
    if (!w || !w->isChild())
        return;
    if (post)
        PostMessage(w->parent, WM_COMMAND, w->id, MAKELPARAM(control, code));
    else
        sendMessageCore(w->parent, WM_COMMAND, w->id, MAKELPARAM(control, code));
}

LRESULT copyOut(const std::string& text, LPARAM buffer, int size)
{
    char* out = LParamPointer<char>(buffer);
    if (!out || size <= 0)
        return 0;
    const std::size_t n = std::min(text.size(), std::size_t(size - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return LRESULT(n);
}

} // namespace plt::user
