/*
 * Turns a face name and style into an installed font file by asking fontconfig about one candidate
 * family after another. match() answers from its cache or runs matchUncached(), which looks up the
 * alias and leaves the search to matchFile(); findFamily() tests a single candidate and describe()
 * turns the pattern found into a MatchedFace. Whether the text is symbols is decided from the
 * request, apart from the file that serves it.
 */
#include "platform/gdi/text/FontMatcher.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <memory>
#include <span>
#include <strings.h>
#include <vector>

namespace plt::gdi::text {

namespace {

// The high four bits of lfPitchAndFamily hold the family and the low two the pitch, so 0x31 is
// fixed pitch and modern.
constexpr std::uint8_t kFamilyMask = 0xF0;
constexpr std::uint8_t kFixedPitch = 0x01;
constexpr std::uint8_t kRoman = 0x10;
constexpr std::uint8_t kSwiss = 0x20;
constexpr std::uint8_t kModern = 0x30;

constexpr std::array<const char*, 2> kSans = {"Liberation Sans", "DejaVu Sans"};
constexpr std::array<const char*, 2> kSerif = {"Liberation Serif", "DejaVu Serif"};
constexpr std::array<const char*, 2> kMono = {"Liberation Mono", "DejaVu Sans Mono"};
// The first stores the symbol set at its own places; the second has the symbols at their
// Unicode places (RealizedFont finds them either way).
constexpr std::array<const char*, 2> kSymbol = {"Standard Symbols PS", "DejaVu Sans"};
constexpr std::array<const char*, 1> kDingbats = {"D050000L"};

struct Alias {
    const char* name;
    std::span<const char* const> families;
    bool symbols = false; // the face's text is in a symbol set whatever the character set
};

// Names are compared without regard to case, and the families of an entry are tried in array
// order. The spans point at the static arrays above, so nothing is copied.
constexpr Alias kAliases[] = {
    {"Arial", kSans},
    {"Helv", kSans},
    {"Helvetica", kSans},
    {"MS Sans Serif", kSans},
    {"System", kSans},
    {"Small Fonts", kSans},
    {"Times New Roman", kSerif},
    {"Tms Rmn", kSerif},
    {"Times", kSerif},
    {"MS Serif", kSerif},
    {"Courier", kMono},
    {"Courier New", kMono},
    {"Terminal", kMono},
    {"Fixedsys", kMono},
    {"Symbol", kSymbol, true},
    {"Zapf Dingbats", kDingbats, true},
    {"ZapfDingbats", kDingbats, true},
    {"ITC Zapf Dingbats", kDingbats, true},
    {"Dingbats", kDingbats, true},
};

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};

// The font's own spelling of `family` among its family names, or null.
const char* installedName(FcPattern* font, const char* family)
{
    // The name returned points into the pattern and is valid only while that pattern lives. The
    // loop ends when fontconfig has no further family value.
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(name), family) == 0)
            return reinterpret_cast<const char*>(name);
    return nullptr;
}

// Fixed pitch decides first, then the name: "Liberation Serif" gives kRoman, while "MS Sans Serif"
// contains "sans" and gives kSwiss. A serif face without "serif" in its name is also reported as
// kSwiss.
std::uint8_t familyBitsOf(const std::string& family, bool fixedPitch)
{
    if (fixedPitch)
        return kModern;
    std::string lower = family;
    // The character is taken as unsigned because tolower is undefined for negative values other
    // than EOF, which bytes of a UTF-8 name could produce.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower.find("serif") != std::string::npos && lower.find("sans") == std::string::npos)
        return kRoman;
    return kSwiss;
}

std::optional<MatchedFace> describe(FcPattern* font)
{
    FcChar8* file = nullptr;
    // Without a file there is nothing to open, so this is the one property whose absence rejects
    // the font; the others keep their defaults.
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file)
        return std::nullopt;
    MatchedFace m;
    m.file = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch)
        m.index = index;
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch && family)
        m.family = reinterpret_cast<const char*>(family);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    // Demibold already counts as bold, so no further emboldening is synthesized on top of it.
    m.bold = weight >= FC_WEIGHT_DEMIBOLD;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    m.italic = slant != FC_SLANT_ROMAN;
    int spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
    // FC_MONO and the larger FC_CHARCELL count as fixed pitch; FC_DUAL lies below them and does
    // not.
    m.fixedPitch = spacing >= FC_MONO;
    m.familyBits = familyBitsOf(m.family, m.fixedPitch);
    return m;
}

bool isOutline(FcPattern* font)
{
    FcBool outline = FcFalse;
    return FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && outline;
}

} // namespace

// The matcher owns this configuration and destroys it itself. If loading gives null, matchFile()
// returns nothing for every request.
FontMatcher::FontMatcher() : config_(FcInitLoadConfigAndFonts()) {}

FontMatcher::~FontMatcher()
{
    if (config_)
        FcConfigDestroy(config_);
}

std::optional<MatchedFace> FontMatcher::match(const FaceRequest& request)
{
    // Failures are cached too, as an empty optional, so a request that found nothing is not
    // searched again during the matcher's life.
    auto it = cache_.find(request);
    if (it == cache_.end())
        it = cache_.emplace(request, matchUncached(request)).first;
    return it->second;
}

std::optional<MatchedFace> FontMatcher::matchUncached(const FaceRequest& request)
{
    const char* face = request.face.c_str();
    const auto alias = std::find_if(
        std::begin(kAliases), std::end(kAliases), [&](const Alias& a) { return strcasecmp(a.name, face) == 0; });
    // Set from the request and alias, not from the file: "Symbol" served by DejaVu Sans still has
    // its bytes read as symbols.
    const bool symbolText = request.symbolCharSet || (alias != std::end(kAliases) && alias->symbols);
    std::optional<MatchedFace> m =
        matchFile(request, alias != std::end(kAliases) ? alias->families : std::span<const char* const>{});
    if (m)
        m->symbolText = symbolText;
    return m;
}

std::optional<MatchedFace> FontMatcher::matchFile(
    const FaceRequest& request, std::span<const char* const> aliasFamilies)
{
    if (!config_)
        return std::nullopt;
    auto tryFamilies = [&](std::span<const char* const> families) -> std::optional<MatchedFace> {
        for (const char* family : families)
            if (auto m = findFamily(family, request.bold, request.italic, false))
                return m;
        return std::nullopt;
    };

    // Aliases come before the name itself, so "Arial" gets Liberation Sans where that is
    // installed, even if a real Arial is too.
    if (auto m = tryFamilies(aliasFamilies))
        return m;

    if (!request.face.empty())
        if (auto m = findFamily(request.face.c_str(), request.bold, request.italic, false))
            return m;

    const std::uint8_t family = request.pitchAndFamily & kFamilyMask;
    // The symbol character set outranks the pitch and family bits. Otherwise 0x31 tries the mono
    // families and 0x12 the serif ones; a branch that finds nothing falls through to the sans
    // families.
    if (request.symbolCharSet) {
        if (auto m = tryFamilies(kSymbol))
            return m;
    } else if ((request.pitchAndFamily & 0x03) == kFixedPitch || family == kModern) {
        if (auto m = tryFamilies(kMono))
            return m;
    } else if (family == kRoman) {
        if (auto m = tryFamilies(kSerif))
            return m;
    }
    if (auto m = tryFamilies(kSans))
        return m;
    // "sans-serif" is a generic name that no file need carry, so anyFamily waives the name check.
    if (auto m = findFamily("sans-serif", request.bold, request.italic, true))
        return m;
    return firstScalableFont();
}

std::optional<MatchedFace> FontMatcher::findFamily(const char* family, bool bold, bool italic, bool anyFamily)
{
    // The pattern asks for weight and slant as preferences: fontconfig may return a regular file
    // for a bold request, and describe() reports the style the file really has.
    Pattern pattern(FcPatternCreate());
    if (!pattern)
        return std::nullopt;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern.get(), FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // fontconfig expects both substitutions before FcFontMatch: first the configuration's rules,
    // then defaults for whatever is still unset.
    FcConfigSubstitute(config_, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern font(FcFontMatch(config_, pattern.get(), &result));
    if (!font || !isOutline(font.get()))
        return std::nullopt;
    // fontconfig answers every request with some font; only the family asked for counts.
    const char* name = installedName(font.get(), family);
    if (!anyFamily && !name)
        return std::nullopt;
    auto m = describe(font.get());
    // `name` points into `font`, which is still alive here; the assignment copies the text.
    if (m && name)
        m->family = name; // a file may belong to several families: report the one asked for
    return m;
}

std::optional<MatchedFace> FontMatcher::firstScalableFont()
{
    Pattern pattern(FcPatternCreate());
    if (!pattern)
        return std::nullopt;
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    // Listed fonts carry only the properties named here, so each one describe() reads must be
    // included, or its default would be used. The typed null ends the variadic list.
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(
        FC_FILE, FC_INDEX, FC_FAMILY, FC_WEIGHT, FC_SLANT, FC_SPACING, FC_OUTLINE, static_cast<char*>(nullptr)));
    std::unique_ptr<FcFontSet, FontSetDeleter> set(FcFontList(config_, pattern.get(), objects.get()));
    if (!set)
        return std::nullopt;
    std::vector<MatchedFace> found;
    for (int i = 0; i < set->nfont; ++i)
        if (auto m = describe(set->fonts[i]))
            found.push_back(*m);
    if (found.empty())
        return std::nullopt;
    // Choosing the smallest file name and index makes the result independent of the order in which
    // fontconfig lists fonts. Requested style plays no part here.
    return *std::min_element(found.begin(), found.end(),
        [](const MatchedFace& a, const MatchedFace& b) { return std::tie(a.file, a.index) < std::tie(b.file, b.index); });
}

} // namespace plt::gdi::text
