// Transparency through a monochrome mask: making the mask, composing the picture over the old
// screen in the source DC (and undoing that), and the transparent copies that go through a
// work bitmap.
#include "engine/CanvasHelpers.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Scoped.h"

#include <optional>

namespace engine {

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

HPALETTE defaultPalette() { return HPALETTE(GetStockObject(DEFAULT_PALETTE)); }

// The work of a transparent copy: the background and the mask in memory DCs of their own,
// and a work bitmap where the picture goes over the background through the mask, to reach
// the target in one blit. The DCs it draws with get their colours back at the end; their
// text colour is black meanwhile, for the AND with the mask. Members end in reverse order:
// the work DC's colours, the selections, the DCs, the work bitmap, the given DCs' colours.
class TransparentWork {
public:
    TransparentWork(HDC hdc, HDC hdcSrc, int cx, int cy, HBITMAP hbmBackground, HBITMAP hbmMask)
        : destColors_(hdc), srcColors_(hdcSrc), cx_(cx), cy_(cy)
    {
        SetTextColor(hdc, kBlack);
        maskDc_ = scoped::MemoryDC(hdcSrc);
        workDc_ = scoped::MemoryDC(hdc);
        backDc_ = scoped::MemoryDC(hdc);
        work_ = scoped::Object(CreateCompatibleBitmap(hdc, cx, cy));
        if (!maskDc_ || !workDc_ || !backDc_ || !work_)
            return;
        maskSelection_ = scoped::Selection(maskDc_.get(), hbmMask);
        workSelection_ = scoped::Selection(workDc_.get(), work_.get());
        backSelection_ = scoped::Selection(backDc_.get(), hbmBackground);
        workColors_.emplace(workDc_.get());
        SetTextColor(workDc_.get(), kBlack);
    }

    // False when a DC or the work bitmap could not be had.
    explicit operator bool() const { return workColors_.has_value(); }
    HDC dc() const { return workDc_.get(); }
    HDC maskDc() const { return maskDc_.get(); }

    // The background from (xBack, yBack) into the work bitmap, whose background colour is
    // white from then on.
    void copyBackground(int xBack, int yBack) const
    {
        BitBlt(dc(), 0, 0, cx_, cy_, backDc_.get(), xBack, yBack, SRCCOPY);
        SetBkColor(dc(), kWhite);
    }
    // The work bitmap onto (x, y) of hdc.
    BOOL finish(HDC hdc, int x, int y, DWORD dwRop) const { return BitBlt(hdc, x, y, cx_, cy_, dc(), 0, 0, dwRop); }

private:
    scoped::SavedColors destColors_;
    scoped::SavedColors srcColors_;
    int cx_;
    int cy_;
    scoped::Object work_;
    scoped::MemoryDC maskDc_;
    scoped::MemoryDC workDc_;
    scoped::MemoryDC backDc_;
    scoped::Selection maskSelection_;
    scoped::Selection workSelection_;
    scoped::Selection backSelection_;
    std::optional<scoped::SavedColors> workColors_;
};

} // namespace

HBITMAP MakeMask(HDC hdc, int x, int y, int cx, int cy, COLORREF crTransparent)
{
    const scoped::SavedColors colors(hdc);
    const scoped::MemoryDC mem(hdc);
    if (!mem)
        return 0;
    scoped::Object mask(CreateBitmap(cx, cy, 1, 1, nullptr));
    if (mask) {
        const scoped::Selection into(mem.get(), mask.get());
        SetBkColor(hdc, crTransparent); // pixels of the background colour become 1
        BitBlt(mem.get(), 0, 0, cx, cy, hdc, x, y, SRCCOPY);
    }
    return mask.release();
}

HBITMAP ComposeTransparent(HDC hdcDest, HDC hdcSrc, int xs, int ys, int cx, int cy, BOOL bTransparent, COLORREF,
    HBITMAP hbmBackground, HBITMAP hbmMask, int* pxs, int* pys, HPALETTE* phPalSaved, int)
{
    if (!bTransparent)
        return 0;
    // The source DC draws with the default palette until UndoCompose selects *phPalSaved back.
    *phPalSaved = SelectPalette(hdcSrc, defaultPalette(), FALSE);
    scoped::Object palette(SystemPaletteCopy(hdcDest));
    const scoped::SavedColors colors(hdcSrc);

    const scoped::MemoryDC maskDc(hdcSrc);
    const scoped::MemoryDC backDc = maskDc ? scoped::MemoryDC(hdcSrc) : scoped::MemoryDC();
    if (!maskDc || !backDc) {
        SelectPalette(hdcSrc, *phPalSaved, FALSE);
        return 0;
    }
    const scoped::PaletteSelection maskPalette(maskDc.get(), palette.get(), FALSE);
    RealizePalette(maskDc.get());
    const scoped::Selection maskBitmap(maskDc.get(), hbmMask);
    const scoped::PaletteSelection backPalette(backDc.get(), palette.get(), FALSE);
    RealizePalette(backDc.get());
    scoped::Selection backBitmap(backDc.get(), hbmBackground);
    SetBkColor(backDc.get(), kWhite);

    BitBlt(backDc.get(), 0, 0, cx, cy, hdcSrc, xs, ys, SRCINVERT);
    BitBlt(backDc.get(), 0, 0, cx, cy, maskDc.get(), 0, 0, SRCAND);
    BitBlt(backDc.get(), 0, 0, cx, cy, hdcSrc, xs, ys, SRCINVERT);

    // The composed bitmap leaves its work DC for the source DC, with the system palette copy,
    // which UndoCompose deletes.
    backBitmap.restore();
    if (palette)
        SelectPalette(hdcSrc, palette.release(), FALSE);
    const HBITMAP picture = HBITMAP(SelectObject(hdcSrc, hbmBackground));
    *pxs = 0;
    *pys = 0;
    return picture;
}

void UndoCompose(HDC hdcSrc, BOOL bTransparent, HBITMAP hbmPicture, HPALETTE hPalSaved)
{
    if (!bTransparent)
        return;
    SelectObject(hdcSrc, hbmPicture);
    // The palette that comes out is the system palette copy ComposeTransparent put in.
    const HPALETTE copy = SelectPalette(hdcSrc, hPalSaved, FALSE);
    if (copy && copy != defaultPalette())
        DeleteObject(copy);
}

BOOL TransparentCopy(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int xs, int ys, DWORD dwRop, int x0, int y0,
    int xs0, int ys0, HBITMAP hbmBackground, HBITMAP hbmMask)
{
    if (!hbmMask)
        return FALSE;
    const TransparentWork w(hdc, hdcSrc, cx, cy, hbmBackground, hbmMask);
    if (!w)
        return FALSE;
    w.copyBackground(x - x0, y - y0);
    BitBlt(w.dc(), 0, 0, cx, cy, hdcSrc, xs, ys, SRCINVERT);
    BitBlt(w.dc(), 0, 0, cx, cy, w.maskDc(), xs - xs0, ys - ys0, SRCAND);
    BitBlt(w.dc(), 0, 0, cx, cy, hdcSrc, xs, ys, SRCINVERT);
    return w.finish(hdc, x, y, dwRop);
}

BOOL TransparentStretch(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int xs, int ys, int cxs, int cys,
    DWORD dwRop, int x0, int y0, int xs0, int ys0, HBITMAP hbmBackground, HBITMAP hbmMask)
{
    if (!hbmMask)
        return FALSE;
    const TransparentWork w(hdc, hdcSrc, cx, cy, hbmBackground, hbmMask);
    if (!w)
        return FALSE;
    SetStretchBltMode(w.dc(), COLORONCOLOR);
    const scoped::PaletteSelection palette(w.dc(), CurrentPalette(hdc), FALSE);
    RealizePalette(w.dc());
    w.copyBackground(x - x0, y - y0);
    StretchBlt(w.dc(), 0, 0, cx, cy, hdcSrc, xs, ys, cxs, cys, SRCINVERT);
    StretchBlt(w.dc(), 0, 0, cx, cy, w.maskDc(), xs - xs0, ys - ys0, cxs, cys, SRCAND);
    StretchBlt(w.dc(), 0, 0, cx, cy, hdcSrc, xs, ys, cxs, cys, SRCINVERT);
    return w.finish(hdc, x, y, dwRop);
}

} // namespace engine
