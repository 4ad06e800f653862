// Every object the platform hands out by handle belongs to one kind; the kind lives in the
// top four bits of the handle, so a handle of the wrong kind is refused without a lookup.
#pragma once

#include <cstdint>

namespace plt {

enum class ObjectKind : std::uint8_t {
    None = 0,
    DC = 1,
    Bitmap = 2,
    Palette = 3,
    Brush = 4,
    Pen = 5,
    Font = 6,
    Region = 7,
    MetaFile = 8,
    Global = 9,
    Local = 10,
    Window = 11,
    Module = 12,
    Menu = 13,
    Icon = 14,
    Cursor = 15,
};

constexpr ObjectKind kindOfHandle(std::uint16_t handle)
{
    return static_cast<ObjectKind>(handle >> 12);
}

} // namespace plt
