// The text calls, with the platform's names, constants and records. Strings are 8-bit
// Windows-1252 text; coordinates and the metrics reported are logical units of the DC.
#pragma once

#include "platform/Win16Types.h"

// ---- text alignment (SetTextAlign) -----------------------------------------------------
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

// ---- ExtTextOut options ----------------------------------------------------------------
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// ---- LOGFONT fields --------------------------------------------------------------------
constexpr int FW_DONTCARE = 0;
constexpr int FW_THIN = 100;
constexpr int FW_LIGHT = 300;
constexpr int FW_NORMAL = 400;
constexpr int FW_MEDIUM = 500;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr int FW_HEAVY = 900;

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE OEM_CHARSET = 255;

constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;

constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;

constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;

// TEXTMETRIC tmPitchAndFamily low bits. TMPF_FIXED_PITCH set means a variable-pitch font.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;
constexpr BYTE TMPF_DEVICE = 0x08;

// TEXTMETRIC: the metrics of the font selected into a DC, in the DC's logical units. Only
// passed to a call, so native ints stand where the platform's record has 16-bit ones.
struct TEXTMETRIC {
    int tmHeight;
    int tmAscent;
    int tmDescent;
    int tmInternalLeading;
    int tmExternalLeading;
    int tmAveCharWidth;
    int tmMaxCharWidth;
    int tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    int tmOverhang;
    int tmDigitizedAspectX;
    int tmDigitizedAspectY;
};

// ---- calls -----------------------------------------------------------------------------
// A count of 0 draws nothing and succeeds; a negative count or a null string with a
// positive count fails (FALSE).
BOOL TextOut(HDC hdc, int x, int y, const char* str, int count);
// `rect` may be null unless ETO_OPAQUE or ETO_CLIPPED is to take effect; `dx` (may be null)
// holds `count` distances from each character's origin to the next, in logical units.
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* str, int count, const int* dx);
// Width in the low word, height in the high word; 0 on failure.
DWORD GetTextExtent(HDC hdc, const char* str, int count);
BOOL GetTextExtentPoint(HDC hdc, const char* str, int count, SIZE* size);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm);
// Previous alignment; 0 for a handle that names no DC.
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
// Previous extra spacing; 0x80000000 for a handle that names no DC.
int SetTextCharacterExtra(HDC hdc, int extra);
int GetTextCharacterExtra(HDC hdc);
// Spreads `breakExtra` logical units (negative: taken away) over `breakCount` break
// characters (spaces) of the text that TextOut and ExtTextOut draw next; ExtTextOut with a
// dx array places its characters itself and takes none. The shares are whole units; the
// error term the DC keeps hands out the remainder one unit at a time, so that the first k
// breaks, over any number of calls, get floor(k * breakExtra / breakCount) in all, and the
// breakCount-th break ends the line exactly. Every call, (0, 0) among them, starts a new
// line. Nonzero on success; 0 for a handle that names no DC or a negative count.
int SetTextJustification(HDC hdc, int breakExtra, int breakCount);
// Copies the name of the installed face that serves the DC's font (at most count - 1 bytes
// and a terminating zero) and returns the bytes copied, zero not counted. With a null
// buffer, returns the size the name needs, zero included.
int GetTextFace(HDC hdc, int count, char* face);
