// Cursors, icons and the resource calls that are not menus or dialogs.
#include "platform/user/CursorIcon.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/Backend.h"
#include "platform/user/Internal.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace plt::user {

namespace {

bool systemCursorShape(int id, CursorShape& shape)
{
    switch (id) {
    case 32512: shape = CursorShape::Arrow; return true;
    case 32513: shape = CursorShape::IBeam; return true;
    case 32514: shape = CursorShape::Wait; return true;
    case 32515: shape = CursorShape::Cross; return true;
    case 32516: shape = CursorShape::UpArrow; return true;
    case 32640: shape = CursorShape::Size; return true;
    case 32641: shape = CursorShape::Icon; return true;
    case 32642: shape = CursorShape::SizeNWSE; return true;
    case 32643: shape = CursorShape::SizeNESW; return true;
    case 32644: shape = CursorShape::SizeWE; return true;
    case 32645: shape = CursorShape::SizeNS; return true;
    default: return false;
    }
}

// Dialog templates found by FindResource: HRSRC n names entry n - 1.
std::vector<const DialogTemplate*>& foundResources()
{
    static std::vector<const DialogTemplate*> found;
    return found;
}

} // namespace

HCURSOR systemCursor(CursorShape shape)
{
    return userState().systemCursors[std::size_t(shape)];
}

HICON iconFromResource(HINSTANCE instance, const ResourceId& id)
{
    const IconImage* image = findIcon(instance, id);
    if (!image)
        return 0;
    auto icon = std::make_unique<Icon>();
    icon->image = *image;
    return userState().icons.insert(std::move(icon));
}

} // namespace plt::user

using namespace plt::user;

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name)
{
    const ResourceId id = ResourceId::fromCall(name);
    CursorShape shape{};
    // Modules carry no cursor pictures of their own: the system's shapes serve.
    if (id.isNumber() && systemCursorShape(id.number(), shape))
        return systemCursor(shape);
    (void)instance;
    return 0;
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name)
{
    const ResourceId id = ResourceId::fromCall(name);
    if (instance == 0) {
        if (!id.isNumber() || id.number() < 32512 || id.number() > 32516)
            return 0;
        return userState().systemIcons[std::size_t(id.number() - 32512)];
    }
    return iconFromResource(instance, id);
}

BOOL DestroyIcon(HICON icon)
{
    UserState& s = userState();
    const Icon* i = s.icons.get(icon);
    if (!i || i->system)
        return FALSE;
    s.icons.remove(icon);
    return TRUE;
}

BOOL DestroyCursor(HCURSOR cursor)
{
    UserState& s = userState();
    const Cursor* c = s.cursors.get(cursor);
    if (!c || c->system)
        return FALSE;
    s.cursors.remove(cursor);
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon)
{
    const Icon* i = userState().icons.get(icon);
    if (!i)
        return FALSE;
    const IconImage& img = i->image;
    if (img.pixels.size() < std::size_t(img.width) * std::size_t(img.height))
        return FALSE;
    for (int row = 0; row < img.height; ++row) {
        for (int col = 0; col < img.width; ++col) {
            const std::uint32_t p = img.pixels[std::size_t(row) * std::size_t(img.width) + std::size_t(col)];
            if (p == IconImage::kTransparent)
                continue;
            SetPixel(hdc, x + col, y + row, RGB(BYTE(p >> 16), BYTE(p >> 8), BYTE(p)));
        }
    }
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    UserState& s = userState();
    if (cursor != 0 && !s.cursors.get(cursor))
        return s.cursor;
    const HCURSOR old = s.cursor;
    if (old != cursor) {
        s.cursor = cursor;
        backend().setCursor(cursor);
    }
    return old;
}

HCURSOR GetCursor()
{
    return userState().cursor;
}

void GetCursorPos(POINT* point)
{
    if (point)
        *point = userState().lastMessage.pt;
}

int ShowCursor(BOOL show)
{
    UserState& s = userState();
    s.cursorShowCount += show ? 1 : -1;
    return s.cursorShowCount;
}

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    const std::string* text = findString(instance, id);
    if (!text)
        return 0;
    const std::size_t n = std::min(text->size(), std::size_t(size - 1));
    std::memcpy(buffer, text->data(), n);
    buffer[n] = '\0';
    return int(n);
}

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type)
{
    if (type != RT_DIALOG)
        return 0;
    const DialogTemplate* t = findDialog(instance, ResourceId::fromCall(name));
    if (!t)
        return 0;
    auto& found = foundResources();
    auto it = std::find(found.begin(), found.end(), t);
    if (it == found.end()) {
        if (found.size() >= 0xFFFF)
            return 0;
        found.push_back(t);
        it = found.end() - 1;
    }
    return HRSRC(it - found.begin() + 1);
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource)
{
    const auto& found = foundResources();
    if (resource == 0 || resource > found.size())
        return 0;
    // The block holds the template's address, as the resource's bytes would be held.
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(const DialogTemplate*));
    if (void* bytes = GlobalLock(block)) {
        const DialogTemplate* t = found[resource - 1];
        std::memcpy(bytes, &t, sizeof t);
        GlobalUnlock(block);
    }
    return block;
}

const void* LockResource(HGLOBAL loaded)
{
    void* bytes = GlobalLock(loaded);
    if (!bytes || GlobalSize(loaded) != sizeof(const DialogTemplate*)) {
        if (bytes)
            GlobalUnlock(loaded);
        return nullptr;
    }
    const DialogTemplate* t = nullptr;
    std::memcpy(&t, bytes, sizeof t);
    return t;
}

BOOL UnlockResource(HGLOBAL loaded)
{
    return GlobalUnlock(loaded);
}

BOOL FreeResource(HGLOBAL loaded)
{
    while (GlobalUnlock(loaded)) {
    }
    return GlobalFree(loaded) == 0 ? FALSE : TRUE; // FALSE: freed
}
