#include "platform/gdi/DeviceContext.h"

namespace plt::gdi {

DeviceContext::DeviceContext(std::shared_ptr<Surface> device)
    : kind_(Kind::Display), device_(std::move(device)), target_(device_.get())
{
    updateClip();
}

DeviceContext::DeviceContext(HBITMAP bitmap, Surface& bitmapSurface)
    : kind_(Kind::Memory), target_(&bitmapSurface)
{
    state_.bitmap = bitmap;
    updateClip();
}

void DeviceContext::retarget(Surface& surface)
{
    target_ = &surface;
    updateClip();
}

void DeviceContext::setClipRegion(std::shared_ptr<const Region> region)
{
    state_.clipRegion = std::move(region);
    updateClip();
}

Region DeviceContext::visibleRegion() const
{
    Region visible(target_->bounds());
    if (state_.clipRegion)
        visible.intersect(*state_.clipRegion);
    return visible;
}

void DeviceContext::updateClip()
{
    const Rect bounds = target_->bounds();
    clipRects_.clear();
    if (!state_.clipRegion) {
        clipRects_.push_back(bounds);
        return;
    }
    for (const Region::Box& b : state_.clipRegion->rects()) {
        Rect r = Rect{b.x1, b.y1, b.x2, b.y2}.intersect(bounds);
        if (!r.empty())
            clipRects_.push_back(r);
    }
}

} // namespace plt::gdi
