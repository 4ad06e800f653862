// Scoped ownership of drawing objects: an object made for one piece of painting is deleted,
// and a DC gets back what was selected into it, on every path out of that piece.
//
// Declare the owner before the selection: the selection then ends first, and an object is
// never deleted while a DC still holds it (the platform refuses to delete a selected object).
#pragma once

#include "platform/gdi/Gdi.h"

namespace samples {

// Owns one pen, brush, font, bitmap, region or palette (0 when making it failed).
class OwnedObject {
public:
    explicit OwnedObject(HGDIOBJ object) : object_(object) {}
    ~OwnedObject()
    {
        if (object_)
            DeleteObject(object_);
    }
    OwnedObject(const OwnedObject&) = delete;
    OwnedObject& operator=(const OwnedObject&) = delete;

    HGDIOBJ get() const { return object_; }
    explicit operator bool() const { return object_ != 0; }

private:
    HGDIOBJ object_;
};

// Keeps an object selected into a DC and selects the previous one back at the end.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), old_(object ? SelectObject(dc, object) : 0) {}
    ~Selection()
    {
        if (old_)
            SelectObject(dc_, old_);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

} // namespace samples
