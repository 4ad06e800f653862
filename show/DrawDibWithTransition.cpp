#include "show/DrawDibWithTransition.h"

#include "engine/TransInfo.h"
#include "images/DibFile.h"
#include "images/DibPalette.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>

namespace show {

namespace {

constexpr WORD kEscape = 27;

} // namespace

WORD DrawDibWithTransition(HDC hdc, int x, int y, DWORD dwRop, HPALETTE hPal, HGLOBAL hMotion, HGLOBAL hDib,
    int nEffect, int nGrain, int nSubGrain, int nDelay, BOOL bTransparent, COLORREF crTransparent, DWORD dwDuration)
{
    if (!hdc)
        return 0;
    const HDC memDC = CreateCompatibleDC(hdc);
    if (!memDC)
        return 0;
    HPALETTE oldPal = 0;
    if (hPal) {
        oldPal = SelectPalette(memDC, hPal, FALSE);
        images::DeletePicturePalette();
        images::hPicturePalette = hPal;
    }
    RealizePalette(memDC);
    RealizePalette(hdc);

    BITMAPINFOHEADER header{};
    images::GetDibHeader(hDib, &header);
    // A top-down picture has a negative height; its rows are |biHeight|.
    const int width = header.biWidth;
    const int height = header.biHeight < 0 ? int(-std::int64_t(header.biHeight)) : header.biHeight;
    const HBITMAP bitmap = width > 0 && height > 0 ? CreateCompatibleBitmap(hdc, width, height) : 0;
    WORD result = 0;
    if (bitmap) {
        images::DibBitsToBitmap(memDC, bitmap, UINT(height), hDib, DIB_RGB_COLORS);
        const HGDIOBJ oldBitmap = SelectObject(memDC, bitmap);

        engine::TRANSINFO request;
        request.hdcDest = hdc;
        request.xDest = std::int16_t(x);
        request.yDest = std::int16_t(y);
        request.cxDest = std::int16_t(width);
        request.cyDest = std::int16_t(height);
        request.hdcSrc = memDC;
        request.xSrc = 0;
        request.ySrc = 0;
        request.dwRop = dwRop;
        request.nEffect = std::int16_t(nEffect);
        request.nGrain = std::int16_t(nGrain);
        request.nSubGrain = std::int16_t(nSubGrain);
        request.nDelay = std::int16_t(nDelay);
        request.wAbortKey = kEscape;
        request.bTransparent = std::int16_t(bTransparent);
        request.crTransparent = crTransparent;
        request.hMotion = hMotion;
        request.dwDuration = dwDuration;
        result = engine::PlayTransition(request);

        SelectObject(memDC, oldBitmap);
    }
    // hPal itself stays alive as images::hPicturePalette.
    if (hPal)
        SelectPalette(memDC, oldPal, FALSE);
    if (bitmap)
        DeleteObject(bitmap);
    DeleteDC(memDC);
    return result;
}

} // namespace show
