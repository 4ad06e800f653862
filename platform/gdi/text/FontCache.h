// The process-wide store of everything text needs from FreeType and fontconfig: the
// FT_Library, one FontFace per font file, and the realized fonts keyed by request (a LOGFONT
// as the device sees it, so a mapping change realizes a new size).
//
// Lifetime rule: a realized font handed out stays valid for as long as the caller holds its
// shared_ptr, even after the cache drops it. The cache keeps at most kMaxRealized fonts and
// drops the least recently used first. Faces stay open for the life of the process.
//
// Not thread-safe: the drawing interface runs on one thread.
#pragma once

#include "platform/gdi/text/FontFace.h"
#include "platform/gdi/text/FontMatcher.h"
#include "platform/gdi/text/FontRequest.h"
#include "platform/gdi/text/RealizedFont.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace plt::gdi::text {

class FontCache {
public:
    static constexpr std::size_t kMaxRealized = 64;

    static FontCache& instance();

    // nullptr only when no installed font can be opened.
    std::shared_ptr<RealizedFont> realize(const FontRequest& request);

    FontMatcher& matcher() { return matcher_; }

private:
    FontCache();

    std::shared_ptr<RealizedFont> realizeUncached(const FontRequest& request);
    std::shared_ptr<FontFace> face(const MatchedFace& matched);

    struct Entry {
        std::shared_ptr<RealizedFont> font;
        std::uint64_t lastUse = 0;
    };

    // Declared in destruction order: fonts release their sizes before faces close, faces
    // close before the library ends.
    std::shared_ptr<FtLibrary> library_;
    FontMatcher matcher_;
    std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> faces_;
    std::map<FontRequest, Entry> fonts_;
    std::uint64_t clock_ = 0;
    // The last request served, checked before the map: text is drawn in runs of one font.
    const FontRequest* lastRequest_ = nullptr;
    Entry* lastEntry_ = nullptr;
};

} // namespace plt::gdi::text
