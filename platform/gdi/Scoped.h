// Scoped ownership over the GDI facade, for everything above the platform layer: an object
// made for one piece of drawing is deleted, and a DC gets back what was selected into it, on
// every path out of that piece.
//
// Rules:
// - A default-constructed owner owns nothing; an owner holding 0 (a creation that failed) is
//   false and releases nothing.
// - Owners move, never copy. A moved-from owner owns nothing.
// - Declare the owner of an object before the selection of it: scopes end in reverse order,
//   so the selection is undone first and an object is never deleted while a DC holds it
//   (the platform refuses to delete a selected object).
#pragma once

#include "platform/gdi/Gdi.h"

#include <utility>

namespace scoped {

// Base of the owners: a handle that a release function gives back at the end.
template <void (*Release)(WORD)>
class Handle {
public:
    Handle() = default;
    explicit Handle(WORD handle) : handle_(handle) {}
    ~Handle() { reset(); }
    Handle(Handle&& other) noexcept : handle_(other.release()) {}
    Handle& operator=(Handle&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    WORD get() const { return handle_; }
    explicit operator bool() const { return handle_ != 0; }
    // Gives the handle up without releasing it.
    WORD release() { return std::exchange(handle_, WORD(0)); }
    void reset(WORD handle = 0)
    {
        if (WORD old = std::exchange(handle_, handle))
            Release(old);
    }

private:
    WORD handle_ = 0;
};

namespace detail {
inline void deleteObject(WORD h) { DeleteObject(h); }
inline void deleteDc(WORD h) { DeleteDC(h); }
} // namespace detail

// One bitmap, brush, pen, font, region or palette, deleted with DeleteObject.
using Object = Handle<detail::deleteObject>;

// A memory DC, deleted with DeleteDC. The DC must have its own objects selected back by then
// (the Selection scopes made on it end first).
class MemoryDC : public Handle<detail::deleteDc> {
public:
    MemoryDC() = default;
    // A DC compatible with hdc (0 for the screen); false when none could be made.
    explicit MemoryDC(HDC hdc) : Handle(CreateCompatibleDC(hdc)) {}
};

// Keeps an object selected into a DC and selects the previous one back at the end. Selecting
// 0, or into DC 0, does nothing.
class Selection {
public:
    Selection() = default;
    Selection(HDC hdc, HGDIOBJ object) : hdc_(hdc), old_(hdc && object ? SelectObject(hdc, object) : 0) {}
    ~Selection() { restore(); }
    Selection(Selection&& other) noexcept : hdc_(other.hdc_), old_(std::exchange(other.old_, WORD(0))) {}
    Selection& operator=(Selection&& other) noexcept
    {
        if (this != &other) {
            restore();
            hdc_ = other.hdc_;
            old_ = std::exchange(other.old_, WORD(0));
        }
        return *this;
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

    // False when the selection failed (the object was of the wrong kind or in use).
    explicit operator bool() const { return old_ != 0; }
    // The object the DC held before.
    HGDIOBJ previous() const { return old_; }
    // Selects the previous object back now.
    void restore()
    {
        if (old_)
            SelectObject(hdc_, std::exchange(old_, WORD(0)));
    }
    // Gives the selection up: the object stays selected, and whoever takes the returned
    // previous object selects it back (a DC handed over with what it holds).
    HGDIOBJ release() { return std::exchange(old_, WORD(0)); }

private:
    HDC hdc_ = 0;
    HGDIOBJ old_ = 0;
};

// Keeps a palette selected into a DC (foreground or background) and selects the previous
// one back at the end.
class PaletteSelection {
public:
    PaletteSelection() = default;
    PaletteSelection(HDC hdc, HPALETTE palette, BOOL bBackground)
        : hdc_(hdc), old_(hdc && palette ? SelectPalette(hdc, palette, bBackground) : 0)
    {
    }
    ~PaletteSelection() { restore(); }
    PaletteSelection(PaletteSelection&& other) noexcept
        : hdc_(other.hdc_), old_(std::exchange(other.old_, WORD(0)))
    {
    }
    PaletteSelection& operator=(PaletteSelection&& other) noexcept
    {
        if (this != &other) {
            restore();
            hdc_ = other.hdc_;
            old_ = std::exchange(other.old_, WORD(0));
        }
        return *this;
    }
    PaletteSelection(const PaletteSelection&) = delete;
    PaletteSelection& operator=(const PaletteSelection&) = delete;

    explicit operator bool() const { return old_ != 0; }
    HPALETTE previous() const { return old_; }
    void restore()
    {
        if (old_)
            SelectPalette(hdc_, std::exchange(old_, WORD(0)), FALSE);
    }
    // Gives the selection up, as Selection::release does.
    HPALETTE release() { return std::exchange(old_, WORD(0)); }

private:
    HDC hdc_ = 0;
    HPALETTE old_ = 0;
};

// A DC's background and text colours, put back at the end.
class SavedColors {
public:
    explicit SavedColors(HDC hdc) : hdc_(hdc), bk_(GetBkColor(hdc)), text_(GetTextColor(hdc)) {}
    ~SavedColors()
    {
        SetBkColor(hdc_, bk_);
        SetTextColor(hdc_, text_);
    }
    SavedColors(const SavedColors&) = delete;
    SavedColors& operator=(const SavedColors&) = delete;

private:
    HDC hdc_;
    COLORREF bk_;
    COLORREF text_;
};

// Sets a DC's stretch mode and puts the old one back at the end.
class StretchMode {
public:
    StretchMode(HDC hdc, int mode) : hdc_(hdc), old_(SetStretchBltMode(hdc, mode)) {}
    ~StretchMode()
    {
        if (old_)
            SetStretchBltMode(hdc_, old_);
    }
    StretchMode(const StretchMode&) = delete;
    StretchMode& operator=(const StretchMode&) = delete;

private:
    HDC hdc_;
    int old_;
};

// Limits drawing on a DC to a region (a copy of it: the caller keeps its region) and clears
// the clip at the end. For DCs that had no clip region of their own, which is what every
// effect's target is given.
class ClipRegion {
public:
    ClipRegion(HDC hdc, HRGN region) : hdc_(hdc) { SelectClipRgn(hdc, region); }
    ~ClipRegion() { SelectClipRgn(hdc_, 0); }
    ClipRegion(const ClipRegion&) = delete;
    ClipRegion& operator=(const ClipRegion&) = delete;

private:
    HDC hdc_;
};

// Keeps a palette selected into a DC as a background palette, and selects the previous one
// back at the end, as a background palette too. For a DC that outlives the scope (a window's
// DC): how its palette was selected decides how its next RealizePalette realizes it.
class BackgroundPalette {
public:
    BackgroundPalette(HDC hdc, HPALETTE palette) : hdc_(hdc), old_(hdc && palette ? SelectPalette(hdc, palette, TRUE) : 0)
    {
    }
    ~BackgroundPalette()
    {
        if (old_)
            SelectPalette(hdc_, old_, TRUE);
    }
    BackgroundPalette(const BackgroundPalette&) = delete;
    BackgroundPalette& operator=(const BackgroundPalette&) = delete;

private:
    HDC hdc_;
    HPALETTE old_;
};

// Sets one attribute of a DC with `Set`, which returns the old value, and sets the old value
// again at the end (on a DC that refused the first call, the second fails the same way).
template <class T, T (*Set)(HDC, T)>
class DcSetting {
public:
    DcSetting(HDC hdc, T value) : hdc_(hdc), old_(Set(hdc, value)) {}
    ~DcSetting() { Set(hdc_, old_); }
    DcSetting(const DcSetting&) = delete;
    DcSetting& operator=(const DcSetting&) = delete;

private:
    HDC hdc_;
    T old_;
};

// A DC's background mode (OPAQUE, TRANSPARENT, NEWTRANSPARENT) for the scope.
using BkMode = DcSetting<int, SetBkMode>;
// A DC's background colour for the scope.
using BkColor = DcSetting<COLORREF, SetBkColor>;

} // namespace scoped
