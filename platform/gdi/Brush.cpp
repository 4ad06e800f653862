#include "platform/gdi/Brush.h"

#include "platform/gdi/Gdi.h"

namespace plt::gdi {

std::unique_ptr<Brush> Brush::solid(COLORREF color)
{
    auto b = std::make_unique<Brush>();
    b->style_ = Style::Solid;
    b->color_ = color;
    return b;
}

std::unique_ptr<Brush> Brush::null()
{
    auto b = std::make_unique<Brush>();
    b->style_ = Style::Null;
    return b;
}

std::unique_ptr<Brush> Brush::hatched(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    auto b = std::make_unique<Brush>();
    b->style_ = Style::Hatched;
    b->color_ = color;
    b->hatch_ = hatch;
    return b;
}

std::unique_ptr<Brush> Brush::pattern(const Surface& bitmap)
{
    auto copy = Surface::create(8, 8, bitmap.format());
    if (!copy)
        return nullptr;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            copy->setPixel(x, y, bitmap.pixel(x % bitmap.width(), y % bitmap.height()));
    auto b = std::make_unique<Brush>();
    b->style_ = Style::Pattern;
    b->pattern_ = std::move(copy);
    return b;
}

std::uint8_t Brush::hatchRow(int hatch, int y)
{
    const std::uint8_t diagonal = static_cast<std::uint8_t>(0x80u >> y);      // x == y
    const std::uint8_t antiDiagonal = static_cast<std::uint8_t>(0x01u << y);  // x + y == 7
    switch (hatch) {
    case HS_HORIZONTAL: return y == 3 ? 0xFF : 0x00;
    case HS_VERTICAL: return 0x10;
    case HS_FDIAGONAL: return diagonal;
    case HS_BDIAGONAL: return antiDiagonal;
    case HS_CROSS: return y == 3 ? 0xFF : 0x10;
    case HS_DIAGCROSS: return diagonal | antiDiagonal;
    default: return 0;
    }
}

LOGBRUSH Brush::logBrush() const
{
    switch (style_) {
    case Style::Solid: return {BS_SOLID, color_, 0};
    case Style::Null: return {BS_NULL, 0, 0};
    case Style::Hatched: return {BS_HATCHED, color_, hatch_};
    case Style::Pattern: return {BS_PATTERN, 0, 0};
    }
    return {};
}

} // namespace plt::gdi
