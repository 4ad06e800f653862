/*
 * Caches realized fonts by request and opened faces by file and index, over one shared library
 * object. realize() tries the previous request, then the map, and only then matches and creates a
 * font, evicting the least recently used one when full.
 */
#include "platform/gdi/text/FontCache.h"

#include <algorithm>

namespace plt::gdi::text {

FontCache& FontCache::instance()
{
    static FontCache cache;
    return cache;
}

FontCache::FontCache() : library_(std::make_shared<FtLibrary>()) {}

std::shared_ptr<RealizedFont> FontCache::realize(const FontRequest& request)
{
    ++clock_;
    if (lastRequest_ && *lastRequest_ == request) {
        // Refreshed on the shortcut too, or a font in constant use would look old and be evicted.
        lastEntry_->lastUse = clock_;
        return lastEntry_->font;
    }
    auto it = fonts_.find(request);
    if (it == fonts_.end()) {
        std::shared_ptr<RealizedFont> font = realizeUncached(request);
        // Returns before evicting, so a failed request costs no cached font and is tried again
        // next time.
        if (!font)
            return nullptr;
        if (fonts_.size() >= kMaxRealized) {
            auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
            // Callers that still hold the evicted font keep it alive through their shared_ptr.
            fonts_.erase(oldest);
        }
        it = fonts_.emplace(request, Entry{std::move(font), 0}).first;
    }
    it->second.lastUse = clock_;
    // Both pointers refer into the map entry. They are reset after each lookup that succeeds, so
    // an eviction above leaves neither one dangling.
    lastRequest_ = &it->first;
    lastEntry_ = &it->second;
    return it->second.font;
}

std::shared_ptr<RealizedFont> FontCache::realizeUncached(const FontRequest& request)
{
    FaceRequest wanted{request.face, request.bold, request.italic, request.pitchAndFamily, request.symbolCharSet};
    std::optional<MatchedFace> matched = matcher_.match(wanted);
    if (matched)
        if (auto font = RealizedFont::create(face(*matched), *matched, request))
            return font;
    // The chosen file would not open at that size: any face is better than no text. Symbols
    // stay symbols.
    wanted.symbolCharSet = wanted.symbolCharSet || (matched && matched->symbolText);
    // Bold and italic stay in the second match. The font is still created from the original
    // request and cached under it.
    wanted.face.clear();
    wanted.pitchAndFamily = 0;
    matched = matcher_.match(wanted);
    if (!matched)
        return nullptr;
    return RealizedFont::create(face(*matched), *matched, request);
}

std::shared_ptr<FontFace> FontCache::face(const MatchedFace& matched)
{
    auto key = std::make_pair(matched.file, matched.index);
    auto it = faces_.find(key);
    if (it == faces_.end())
        it = faces_.emplace(key, FontFace::open(library_, matched.file, matched.index)).first;
    return it->second;
}

} // namespace plt::gdi::text
