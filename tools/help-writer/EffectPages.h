// The effect pages of a help book, made from the engine's catalogue, the effect names of the
// program and prose blocks of the book's source:
//
//   @family KEY        one per effect family (KEY as the effect registry names it; "plain
//                      copy" for effect 0): fields title, grain, subgrain, delay and display;
//                      the body tells what the family does
//   @effects N | A-B   prose for one effect or a range: any of the fields above, which replace
//                      the family's for those effects; the body goes on their pages
//   @text KEY          shared texts: "method-1", "method-2", "method-3" (the transparency
//                      methods), "display-palette", "display-any" and "gallery" (the gallery's
//                      introduction)
//
// Every effect gets a page "effect-NNN" with its number, name, family, what grain, subgrain
// and delay mean for it, its default values, which settings follow a transition time (from
// its step model), its transparency method, whether it needs a
// palette display and its animated preview "@book/preview-NNN.gif"; every family gets a page
// "family-KEY" and the book a page "gallery" with all previews side by side. The display
// field is "palette" for effects that only run on a 256-colour palette display.
#pragma once

#include "tools/help-writer/HelpBook.h"
#include "tools/help-writer/HelpSource.h"

#include <string>
#include <vector>

namespace help_writer {

// "preview-007.gif": the file of an effect's preview in the book's folder.
std::string PreviewFileName(int nEffect);

struct EffectText {
    std::string family; // the family's key
    std::string grain;
    std::string subgrain;
    std::string delay;
    std::string display; // "palette" or empty
    std::string about;
};

struct FamilyText {
    std::string key;
    std::string title;
    std::string body;
    EffectText defaults;
};

class EffectProse {
public:
    // Reads the prose blocks; false, with `error`, when a family or an effect lacks one of
    // the texts grain, subgrain, delay, a block names an effect without a catalogue row or a family no
    // effect belongs to, or a shared text is missing.
    bool read(const std::vector<SourceBlock>& blocks, std::string& error);

    const EffectText& effect(int nEffect) const { return effects_[std::size_t(nEffect)]; }
    const std::vector<FamilyText>& families() const { return families_; }
    const std::string& text(const std::string& key) const;
    bool needsPaletteDisplay(int nEffect) const { return effect(nEffect).display == "palette"; }

private:
    std::vector<FamilyText> families_; // in the order of their first effect
    std::vector<EffectText> effects_;
    std::vector<std::pair<std::string, std::string>> texts_;
};

// The family key of an effect, as the registry names it ("plain copy" for effect 0).
std::string FamilyKey(int nEffect);

// Appends the gallery, the family pages and the effect pages to `book`.
void AddEffectPages(HelpBook& book, const EffectProse& prose);

} // namespace help_writer
