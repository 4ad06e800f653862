/*
 * Builds and holds the process's single drawing state, replaces it on demand, and looks up or
 * counts objects in its handle tables. The constructor fills the tables with stock objects and
 * records their handles, so these exist before a caller can get the state. Other code reaches the
 * tables through gdiState(), which makes the state when there is none, while resetGdi() swaps in a
 * new one and destroys the old.
 */
#include "platform/gdi/GdiState.h"

#include "platform/gdi/Gdi.h"

#include <cstdio>
#include <memory>

namespace plt::gdi {

namespace {

std::unique_ptr<GdiState>& instance()
{
    // Stays empty until a GdiState is fully constructed, so a call to gdiState() from inside that
    // constructor would start another construction instead of finding this one.
    static std::unique_ptr<GdiState> state;
    return state;
}

template <class Table, class T>
std::uint16_t addStock(Table& table, std::unique_ptr<T> object)
{
    // The flag must be set before the move, which leaves `object` empty; liveObjects() later
    // relies on it to leave stock objects out.
    object->stock = true;
    return table.insert(std::move(object));
}

} // namespace

GdiState::GdiState(const DisplayConfig& config) : display(config)
{
    stock[WHITE_BRUSH] = addStock(brushes, Brush::solid(RGB(255, 255, 255)));
    stock[LTGRAY_BRUSH] = addStock(brushes, Brush::solid(RGB(192, 192, 192)));
    stock[GRAY_BRUSH] = addStock(brushes, Brush::solid(RGB(128, 128, 128)));
    stock[DKGRAY_BRUSH] = addStock(brushes, Brush::solid(RGB(64, 64, 64)));
    stock[BLACK_BRUSH] = addStock(brushes, Brush::solid(RGB(0, 0, 0)));
    stock[NULL_BRUSH] = addStock(brushes, Brush::null());
    // The stock pens are one pixel wide whatever the mapping (width 0).
    stock[WHITE_PEN] = addStock(pens, std::make_unique<Pen>(LOGPEN{PS_SOLID, {0, 0}, RGB(255, 255, 255)}));
    stock[BLACK_PEN] = addStock(pens, std::make_unique<Pen>(LOGPEN{PS_SOLID, {0, 0}, RGB(0, 0, 0)}));
    stock[NULL_PEN] = addStock(pens, std::make_unique<Pen>(LOGPEN{PS_NULL, {0, 0}, RGB(0, 0, 0)}));

    auto stockFont = [](int height, int weight, BYTE pitchAndFamily, const char* face) {
        LOGFONT lf{};
        lf.lfHeight = height;
        lf.lfWeight = weight;
        lf.lfPitchAndFamily = pitchAndFamily;
        // snprintf cuts a long face name to 31 characters and still ends it with a zero.
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
        return std::make_unique<Font>(lf);
    };
    constexpr BYTE kFixedModern = 0x01 | 0x30; // FIXED_PITCH | FF_MODERN
    constexpr BYTE kVariableSwiss = 0x02 | 0x20; // VARIABLE_PITCH | FF_SWISS
    stock[OEM_FIXED_FONT] = addStock(fonts, stockFont(12, 400, kFixedModern, "Terminal"));
    stock[ANSI_FIXED_FONT] = addStock(fonts, stockFont(12, 400, kFixedModern, "Courier"));
    stock[ANSI_VAR_FONT] = addStock(fonts, stockFont(12, 400, kVariableSwiss, "MS Sans Serif"));
    stock[SYSTEM_FONT] = addStock(fonts, stockFont(16, 700, kVariableSwiss, "System"));
    stock[DEVICE_DEFAULT_FONT] = addStock(fonts, stockFont(16, 700, kVariableSwiss, "System"));
    stock[SYSTEM_FIXED_FONT] = addStock(fonts, stockFont(16, 400, kFixedModern, "Fixedsys"));

    std::vector<PALETTEENTRY> statics(SystemPalette::staticColors().begin(), SystemPalette::staticColors().end());
    // defaultPalette() reads this handle back by the literal index 15, so the two must stay in
    // step.
    stock[DEFAULT_PALETTE] = addStock(palettes, std::make_unique<Palette>(std::move(statics)));

    stockBitmap = addStock(bitmaps, std::make_unique<Bitmap>(Surface::create(1, 1, PixelFormat::Mono1)));
}

GdiObject* GdiState::object(std::uint16_t handle) const
{
    // The handle's kind picks the one table to search; a DC handle falls to the default and gives
    // nullptr, because a DC is not a drawing object that can be selected or deleted.
    switch (kindOfHandle(handle)) {
    case ObjectKind::Bitmap: return bitmaps.get(handle);
    case ObjectKind::Palette: return palettes.get(handle);
    case ObjectKind::Brush: return brushes.get(handle);
    case ObjectKind::Pen: return pens.get(handle);
    case ObjectKind::Font: return fonts.get(handle);
    case ObjectKind::Region: return regions.get(handle);
    default: return nullptr;
    }
}

GdiState& gdiState()
{
    std::unique_ptr<GdiState>& state = instance();
    if (!state)
        state = std::make_unique<GdiState>(DisplayConfig::fromEnvironment());
    return *state;
}

void resetGdi(const DisplayConfig& config)
{
    // The new state is complete before the assignment destroys the old one, so references obtained
    // earlier from gdiState() dangle afterwards.
    instance() = std::make_unique<GdiState>(config);
}

std::size_t liveObjects(ObjectKind kind)
{
    GdiState& g = gdiState();
    std::size_t stockCount = 0;
    std::size_t live = 0;
    // Adds 1 for a stock object and 0 for another. A fresh state has three pens, all stock, so the
    // result is 3 - 3 = 0; one created pen makes it 4 - 3 = 1.
    auto countStock = [&](std::uint16_t, const GdiObject& o) { stockCount += o.stock; };
    switch (kind) {
    // DCs and regions have no stock members, so their table counts are returned directly.
    case ObjectKind::DC: return g.dcs.live();
    case ObjectKind::Bitmap: live = g.bitmaps.live(); g.bitmaps.forEach(countStock); break;
    case ObjectKind::Palette: live = g.palettes.live(); g.palettes.forEach(countStock); break;
    case ObjectKind::Brush: live = g.brushes.live(); g.brushes.forEach(countStock); break;
    case ObjectKind::Pen: live = g.pens.live(); g.pens.forEach(countStock); break;
    case ObjectKind::Font: live = g.fonts.live(); g.fonts.forEach(countStock); break;
    case ObjectKind::Region: return g.regions.live();
    default: return 0;
    }
    return live - stockCount;
}

} // namespace plt::gdi
