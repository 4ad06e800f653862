// Which installed font file serves a face name that a program asks for.
//
// The first of these that gives an installed family serves the name:
// - the well-known face names of the old platform, mapped to metric-compatible installed
//   families: "Arial", "Helv", "Helvetica", "MS Sans Serif", "System", "Small Fonts" ->
//   Liberation Sans, then DejaVu Sans; "Times New Roman", "Tms Rmn", "Times", "MS Serif" ->
//   Liberation Serif, then DejaVu Serif; "Courier", "Courier New", "Terminal", "Fixedsys" ->
//   Liberation Mono, then DejaVu Sans Mono; the symbol faces: "Symbol" -> Standard Symbols
//   PS, then DejaVu Sans; the dingbat faces "Zapf Dingbats", "ZapfDingbats", "ITC Zapf
//   Dingbats", "Dingbats" -> D050000L;
// - the name itself, when it is an installed family (compared without regard to case);
// - for a request of the symbol character set, the symbol families above; for any other,
//   the pitch and family bits: fixed pitch or FF_MODERN -> the mono families, FF_ROMAN ->
//   the serif families, anything else -> the sans families;
// - DejaVu Sans, then whatever fontconfig offers for "sans-serif", then the first scalable
//   font installed (in file-name order).
// A request of the symbol character set or of a symbol face name gets a result whose
// `symbolText` is set: its bytes are symbols, whichever face serves them.
// A match therefore never fails while any scalable font is installed. Weight and slant pick
// the style within the family; `bold` and `italic` of the result tell what the chosen file
// has, so the caller synthesizes what it lacks. Results are cached per request.
//
// Not thread-safe: the drawing interface runs on one thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <tuple>

typedef struct _FcConfig FcConfig;

namespace plt::gdi::text {

struct FaceRequest {
    std::string face;         // as the program spelled it; may be empty
    bool bold = false;
    bool italic = false;
    std::uint8_t pitchAndFamily = 0; // LOGFONT lfPitchAndFamily
    bool symbolCharSet = false;       // LOGFONT lfCharSet is SYMBOL_CHARSET

    auto key() const { return std::tie(face, bold, italic, pitchAndFamily, symbolCharSet); }
    bool operator<(const FaceRequest& o) const { return key() < o.key(); }
};

struct MatchedFace {
    std::string file;
    int index = 0;       // face index within the file
    std::string family;  // the installed family name, as GetTextFace reports it
    bool bold = false;   // the file's own style
    bool italic = false;
    bool fixedPitch = false;
    std::uint8_t familyBits = 0; // FF_ROMAN, FF_SWISS or FF_MODERN, as TEXTMETRIC reports it
    bool symbolText = false; // the text is in the symbol set, not in Windows-1252
};

class FontMatcher {
public:
    FontMatcher();
    ~FontMatcher();
    FontMatcher(const FontMatcher&) = delete;
    FontMatcher& operator=(const FontMatcher&) = delete;

    // Nothing only when no scalable font is installed at all.
    std::optional<MatchedFace> match(const FaceRequest& request);

private:
    std::optional<MatchedFace> matchUncached(const FaceRequest& request);
    // The file that serves `request`; `aliasFamilies` are those its face name maps to.
    std::optional<MatchedFace> matchFile(const FaceRequest& request, std::span<const char* const> aliasFamilies);
    // The file of `family` in the requested style, when that family is installed.
    std::optional<MatchedFace> findFamily(const char* family, bool bold, bool italic, bool anyFamily);
    std::optional<MatchedFace> firstScalableFont();

    FcConfig* config_ = nullptr;
    std::map<FaceRequest, std::optional<MatchedFace>> cache_;
};

} // namespace plt::gdi::text
