// The drawing primitives (lines, filled shapes, region painting, flood fill) and the
// rectangle helpers, with the platform's names, constants and return conventions.
//
// Pixel rules, in device space after mapping:
// - a line covers the pixels from its first point up to, not including, its last point;
// - a filled shape covers the pixels of the region of the same outline (the right and bottom
//   edges of its box are outside); its pen outline is centred on that outline and the brush
//   fills what lies inside the pen;
// - FillRect and FillRgn copy the brush whatever the raster mode; PaintRgn and every pen and
//   shape call go through the DC's raster mode (SetROP2); InvertRect and InvertRgn invert;
// - the regions that FillRgn, FrameRgn, PaintRgn and InvertRgn paint hold logical
//   coordinates, mapped like a shape's corners (a clip region stays in device pixels), and
//   FrameRgn's frame width and height are logical lengths.
// Every call is cut to the DC's clip and its target.
#pragma once

#include "platform/Win16Types.h"

// ---- binary raster operations (SetROP2) ------------------------------------------------
constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// ---- flood fill ------------------------------------------------------------------------
constexpr UINT FLOODFILLBORDER = 0;
constexpr UINT FLOODFILLSURFACE = 1;

// ---- drawing state ---------------------------------------------------------------------
int SetROP2(HDC hdc, int mode);       // previous mode; 0 for a bad DC or mode
int GetROP2(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode); // previous mode; 0 for a bad DC or mode
int GetPolyFillMode(HDC hdc);
DWORD MoveTo(HDC hdc, int x, int y);  // previous position: x in the low word, y in the high
BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous);
DWORD GetCurrentPosition(HDC hdc);

// ---- lines and outlines ----------------------------------------------------------------
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);

// ---- filled shapes ---------------------------------------------------------------------
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL PolyPolygon(HDC hdc, const POINT* points, const int* counts, int polygons);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);

// ---- rectangles and regions with a brush ----------------------------------------------
int FillRect(HDC hdc, const RECT* rect, HBRUSH hbrush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH hbrush);
void InvertRect(HDC hdc, const RECT* rect);
BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbrush);
BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbrush, int width, int height);
BOOL PaintRgn(HDC hdc, HRGN hrgn);
BOOL InvertRgn(HDC hdc, HRGN hrgn);

// ---- flood fill ------------------------------------------------------------------------
BOOL FloodFill(HDC hdc, int x, int y, COLORREF border);
BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type);

// ---- rectangle helpers (pure; a rectangle is empty when right <= left or bottom <= top) --
void SetRect(RECT* rect, int left, int top, int right, int bottom);
void SetRectEmpty(RECT* rect);
void CopyRect(RECT* dst, const RECT* src);
void InflateRect(RECT* rect, int dx, int dy);
void OffsetRect(RECT* rect, int dx, int dy);
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b); // FALSE and an empty dst when they miss
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b);     // FALSE and an empty dst when both are empty
BOOL IsRectEmpty(const RECT* rect);
BOOL PtInRect(const RECT* rect, POINT pt);
BOOL EqualRect(const RECT* a, const RECT* b);
