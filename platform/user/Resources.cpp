#include "platform/user/Resources.h"

#include "platform/kernel/Module.h"

#include <map>

namespace plt::user {

namespace {

std::map<HINSTANCE, ResourceTable>& modules()
{
    static std::map<HINSTANCE, ResourceTable> tables;
    return tables;
}

HINSTANCE canonical(HINSTANCE module)
{
    return module == 0 ? plt::kernel::programInstance() : module;
}

const ResourceTable* tableOf(HINSTANCE module)
{
    auto it = modules().find(canonical(module));
    return it == modules().end() ? nullptr : &it->second;
}

template <class T>
const T* findNamed(const std::vector<Named<T>>& list, const ResourceId& id)
{
    if (id.empty())
        return nullptr;
    for (const Named<T>& entry : list)
        if (entry.id == id)
            return &entry.value;
    return nullptr;
}

} // namespace

void registerResources(HINSTANCE module, ResourceTable table)
{
    modules()[canonical(module)] = std::move(table);
}

void clearResources()
{
    modules().clear();
}

const MenuTemplate* findMenu(HINSTANCE module, const ResourceId& id)
{
    const ResourceTable* t = tableOf(module);
    return t ? findNamed(t->menus, id) : nullptr;
}

const DialogTemplate* findDialog(HINSTANCE module, const ResourceId& id)
{
    const ResourceTable* t = tableOf(module);
    return t ? findNamed(t->dialogs, id) : nullptr;
}

const IconImage* findIcon(HINSTANCE module, const ResourceId& id)
{
    const ResourceTable* t = tableOf(module);
    return t ? findNamed(t->icons, id) : nullptr;
}

const std::string* findString(HINSTANCE module, UINT id)
{
    const ResourceTable* t = tableOf(module);
    if (!t)
        return nullptr;
    for (const StringResource& s : t->strings)
        if (s.id == id)
            return &s.text;
    return nullptr;
}

} // namespace plt::user
