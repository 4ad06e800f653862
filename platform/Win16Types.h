// The scalar and record types of the 16-bit calling convention that the programs are
// written against. Handles are 16-bit words (a record may store one in a WORD); see
// core/HandleTable.h for how a handle names its object.
#pragma once

#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using COLORREF = std::uint32_t;
using LPARAM = std::int32_t;
using WPARAM = std::uint16_t;
using LRESULT = std::int32_t;
using ATOM = WORD;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

using HANDLE = WORD;
using HGDIOBJ = WORD;
using HDC = WORD;
using HBITMAP = WORD;
using HPALETTE = WORD;
using HBRUSH = WORD;
using HPEN = WORD;
using HFONT = WORD;
using HRGN = WORD;
using HGLOBAL = WORD;
using HLOCAL = WORD;
using HINSTANCE = WORD;
using HMODULE = WORD;
using HWND = WORD;
using HMENU = WORD;
using HICON = WORD;
using HCURSOR = WORD;
using HMETAFILE = WORD;
using HFILE = int;

struct POINT {
    int x = 0;
    int y = 0;
};

struct SIZE {
    int cx = 0;
    int cy = 0;
};

struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

constexpr WORD LOWORD(DWORD v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD v) { return static_cast<WORD>(v >> 16); }
constexpr BYTE LOBYTE(WORD v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(WORD v) { return static_cast<BYTE>(v >> 8); }
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return DWORD(lo) | (DWORD(hi) << 16); }
