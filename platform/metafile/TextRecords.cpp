// Records that draw text. Strings are stored as bytes padded to a whole word.
#include "platform/gdi/Gdi.h"
#include "platform/metafile/Metafile.h"
#include "platform/metafile/PlayScratch.h"
#include "platform/metafile/RecordHandler.h"

namespace plt::metafile {

namespace {

std::size_t wordsOfString(std::size_t length) { return (length + 1) / 2; }

const char* charsAt(const RecordParams& p, std::size_t at)
{
    return reinterpret_cast<const char*>(p.bytesFrom(at).data());
}

// The length, the string, then y and x.
void textOut(const PlayContext& c, const RecordParams& p)
{
    const std::size_t length = p.word(0);
    const std::size_t at = 1 + wordsOfString(length);
    if (p.has(at + 2))
        TextOut(c.hdc, p.integer(at + 1), p.integer(at), charsAt(p, 1), int(length));
}

// y, x, the length, the options, the rectangle (left, top, right, bottom) when an option
// uses it, the string, then optionally one advance per character.
void extTextOut(const PlayContext& c, const RecordParams& p)
{
    const std::size_t length = p.word(2);
    const UINT options = p.word(3);
    const std::size_t stringWords = wordsOfString(length);
    constexpr std::size_t kHead = 4;
    constexpr std::size_t kRectWords = 4;
    bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
    // Some writers store the rectangle although no option uses it; a record whose size
    // fits only that reading is read so.
    const std::size_t words = p.words();
    if (!hasRect && words != kHead + stringWords && words != kHead + stringWords + length
        && (words == kHead + kRectWords + stringWords || words == kHead + kRectWords + stringWords + length))
        hasRect = true;
    const std::size_t stringAt = kHead + (hasRect ? kRectWords : 0);
    if (!p.has(stringAt + stringWords))
        return;
    RECT rect{};
    if (hasRect)
        rect = {p.integer(kHead), p.integer(kHead + 1), p.integer(kHead + 2), p.integer(kHead + 3)};
    const std::size_t dxAt = stringAt + stringWords;
    const int* dx = nullptr;
    if (length > 0 && p.has(dxAt + length)) {
        const std::span<int> advances = intScratch(length);
        for (std::size_t i = 0; i < length; ++i)
            advances[i] = p.integer(dxAt + i);
        dx = advances.data();
    }
    ExtTextOut(c.hdc, p.integer(1), p.integer(0), options, hasRect ? &rect : nullptr, charsAt(p, stringAt),
        int(length), dx);
}

constexpr RecordHandler kHandlers[] = {
    {META_TEXTOUT, 1, textOut},
    {META_EXTTEXTOUT, 4, extTextOut},
};

} // namespace

std::span<const RecordHandler> textRecordHandlers() { return kHandlers; }

} // namespace plt::metafile
