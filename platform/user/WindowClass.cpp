#include "platform/user/WindowClass.h"

#include "platform/user/Internal.h"

namespace plt::user {

ClassRegistry::ClassRegistry()
{
    reset();
}

void ClassRegistry::reset()
{
    classes_.clear();
    nextAtom_ = 0xC000;
    struct SystemClass {
        const char* name;
        WNDPROC proc;
        UINT style;
        int extra;
    };
    // Controls draw through the backend's widgets; the dialog class keeps DLGWINDOWEXTRA.
    const SystemClass system[] = {
        {"BUTTON", buttonProc, CS_DBLCLKS | CS_PARENTDC, 0},
        {"EDIT", editProc, CS_DBLCLKS, 0},
        {"STATIC", staticProc, CS_PARENTDC, 0},
        {"LISTBOX", listBoxProc, CS_DBLCLKS | CS_PARENTDC, 0},
        {"COMBOBOX", comboBoxProc, CS_DBLCLKS | CS_PARENTDC, 0},
        {kDialogClassName, dialogClassProc, CS_SAVEBITS, 30},
    };
    for (const SystemClass& c : system) {
        WNDCLASS wc;
        wc.style = c.style;
        wc.lpfnWndProc = c.proc;
        wc.cbWndExtra = c.extra;
        wc.lpszClassName = c.name;
        wc.hbrBackground = c.proc == dialogClassProc ? HBRUSH(COLOR_WINDOW + 1) : HBRUSH(0);
        add(wc, true);
    }
}

WindowClass* ClassRegistry::add(const WNDCLASS& wc, bool system)
{
    if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName) || !*wc.lpszClassName || !wc.lpfnWndProc)
        return nullptr;
    if (wc.cbWndExtra < 0 || wc.cbWndExtra > 0x7FFF || wc.cbClsExtra < 0 || wc.cbClsExtra > 0x7FFF)
        return nullptr;
    const std::string key = upperCase(wc.lpszClassName);
    for (const auto& c : classes_)
        if (c->key == key && !c->system && c->instance == wc.hInstance)
            return nullptr;
    auto c = std::make_unique<WindowClass>();
    c->name = wc.lpszClassName;
    c->key = key;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->wndExtra = wc.cbWndExtra;
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    c->menu = ResourceId::fromCall(wc.lpszMenuName);
    c->system = system;
    c->extra.assign(std::size_t(wc.cbClsExtra), 0);
    c->atom = nextAtom_++;
    classes_.push_back(std::move(c));
    return classes_.back().get();
}

WindowClass* ClassRegistry::find(const std::string& name, HINSTANCE instance) const
{
    const std::string key = upperCase(name);
    WindowClass* anyModule = nullptr;
    WindowClass* systemClass = nullptr;
    for (const auto& c : classes_) {
        if (c->key != key)
            continue;
        if (c->system)
            systemClass = c.get();
        else if (c->instance == instance)
            return c.get();
        else if (!anyModule)
            anyModule = c.get();
    }
    return anyModule ? anyModule : systemClass;
}

bool ClassRegistry::remove(const std::string& name, HINSTANCE instance)
{
    const std::string key = upperCase(name);
    for (auto it = classes_.begin(); it != classes_.end(); ++it) {
        WindowClass& c = **it;
        if (c.key == key && !c.system && c.instance == instance) {
            if (c.windows > 0)
                return false;
            classes_.erase(it);
            return true;
        }
    }
    return false;
}

} // namespace plt::user
