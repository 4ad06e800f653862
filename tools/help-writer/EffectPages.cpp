#include "tools/help-writer/EffectPages.h"

#include "effects/EffectRegistry.h"
#include "engine/EffectCatalogue.h"
#include "resources/pltdemo/PltdemoResources.h"
#include "tools/help-writer/Previews.h"

#include <charconv>
#include <cstdio>

namespace help_writer {
namespace {

constexpr int kGalleryColumns = 4;

// The sizes whose defaults an effect page lists: a tiny picture (the catalogue's "mean side
// 0" column), the 320 column, and two common screens.
struct DefaultSize {
    int cx;
    int cy;
};
constexpr DefaultSize kDefaultSizes[] = {{1, 1}, {320, 320}, {640, 480}, {1024, 768}};

const char* const kTextKeys[] = {"method-1", "method-2", "method-3", "display-palette", "display-any", "gallery"};

std::string threeDigits(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}

std::string effectPageId(int n)
{
    return "effect-" + threeDigits(n);
}

std::string familyPageId(const std::string& key)
{
    std::string id = "family-";
    for (const char c : key)
        id += (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : '-';
    return id;
}

// The name as the options dialog lists it (string n of the program), blanks included.
std::string effectName(int n)
{
    for (const auto& s : resources::pltdemoResources().strings)
        if (s.id == UINT(n))
            return s.text;
    return "Effect " + std::to_string(n);
}

std::string trimmedName(int n)
{
    return std::string(Trimmed(effectName(n)));
}

// "N" or "A-B" as a range of effect numbers of the catalogue.
bool parseRange(const std::string& text, int& first, int& last)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [at, ec] = std::from_chars(begin, end, first);
    if (ec != std::errc())
        return false;
    last = first;
    if (at != end) {
        if (*at != '-')
            return false;
        auto [at2, ec2] = std::from_chars(at + 1, end, last);
        if (ec2 != std::errc() || at2 != end)
            return false;
    }
    return first >= 0 && last < engine::kEffectCount && first <= last;
}

void applyFields(const SourceBlock& block, EffectText& text)
{
    text.grain = block.field("grain", text.grain);
    text.subgrain = block.field("subgrain", text.subgrain);
    text.delay = block.field("delay", text.delay);
    text.display = block.field("display", text.display);
}


std::string row(const std::string& key, const std::string& value)
{
    return "<tr><td class=\"k\">" + key + "</td><td>" + value + "</td></tr>\n";
}

std::string previewImage(int n)
{
    return "<img src=\"@book/" + PreviewFileName(n) + "\" width=\"" + std::to_string(kPreviewWidth)
        + "\" height=\"" + std::to_string(kPreviewHeight) + "\" alt=\"" + EscapeHtml(trimmedName(n)) + "\">";
}

// A table of previews with each effect's number and name under it, linked to its page.
std::string previewTable(const std::vector<int>& numbers)
{
    std::string html = "<table class=\"gallery\">\n";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const int n = numbers[i];
        if (i % kGalleryColumns == 0)
            html += "<tr>";
        html += "<td>[[" + effectPageId(n) + "|" + previewImage(n) + "]]<br>" + std::to_string(n) + " [["
            + effectPageId(n) + "]]</td>";
        if (i % kGalleryColumns == kGalleryColumns - 1 || i + 1 == numbers.size())
            html += "</tr>\n";
    }
    return html + "</table>\n";
}

std::string defaultsTable(int n)
{
    const engine::EFFECTINFO& info = engine::EffectTable[std::size_t(n)];
    std::string html = "<table class=\"facts\">\n<tr><td class=\"k\">Picture size</td><td class=\"k\">Grain</td>"
                       "<td class=\"k\">Subgrain</td><td class=\"k\">Delay (ms)</td></tr>\n";
    for (const DefaultSize size : kDefaultSizes) {
        const engine::EFFECTDEFAULTS d = engine::GetEffectDefaults(n, size.cx, size.cy);
        html += "<tr><td>" + std::to_string(size.cx) + " &times; " + std::to_string(size.cy) + "</td><td>"
            + std::to_string(d.nGrain) + "</td><td>" + std::to_string(d.nSubGrain) + "</td><td>" + std::to_string(d.nDelay)
            + "</td></tr>\n";
    }
    html += "</table>\n<p>The catalogue row: grain " + std::to_string(info.nGrain0) + ", subgrain "
        + std::to_string(info.nSubGrain0) + ", delay " + std::to_string(info.nDelay0) + " for a picture whose mean side "
        + "is 0; grain " + std::to_string(info.nGrain320) + ", subgrain " + std::to_string(info.nSubGrain320)
        + ", delay " + std::to_string(info.nDelay320) + " for a mean side of 320. See [[defaults]].</p>\n";
    return html;
}

// What a transition asked to last a time does with the effect, from its step model.
std::string timedText(int n)
{
    const effects::RegisteredEffect* effect = effects::FindRegisteredEffect(n);
    if (!effect || !effect->stepModel.steps)
        return "The picture appears in one copy, at once, whatever time is asked.";
    const engine::StepModel& model = effect->stepModel;
    std::string text;
    switch (model.knobs) {
    case engine::StepKnobs::Grain:
        text = "The grain sets its number of steps: asked to last a time, a grain of -1 is chosen for the "
               "size of the picture so that the effect makes about one step per frame of the display.";
        break;
    case engine::StepKnobs::GrainAndSubGrain:
        text = "The grain and the subgrain set its number of steps: asked to last a time, those of -1 are "
               "chosen for the size of the picture so that the effect makes about one step per frame of the "
               "display.";
        break;
    case engine::StepKnobs::None:
        text = "No setting changes its number of steps: asked to last a time, it keeps its steps and spreads "
               "them over the time, drawing together those whose time has come.";
        break;
    }
    if (model.keepsShapes)
        text += " The grains set the size of the shapes it draws, so they are made smaller only where the "
                "steps would be too few, never larger.";
    if (model.fixedBecause)
        text += std::string(" Its steps follow from how it draws: ") + EscapeHtml(model.fixedBecause) + ".";
    return text;
}

std::string effectBody(int n, const EffectProse& prose, const FamilyText& family)
{
    const EffectText& text = prose.effect(n);
    const engine::EFFECTINFO& info = engine::EffectTable[std::size_t(n)];
    std::string html = "<table class=\"facts\">\n" + row("Number", std::to_string(n))
        + row("Name", "<span style=\"white-space: pre\">&quot;" + EscapeHtml(effectName(n)) + "&quot;</span>")
        + row("Family", "[[" + familyPageId(family.key) + "]]") + "</table>\n";
    html += "<p>" + previewImage(n) + "</p>\n";
    if (!text.about.empty())
        html += text.about;
    html += "<h2>Settings</h2>\n<table class=\"facts\">\n" + row("Grain", text.grain) + row("Subgrain", text.subgrain)
        + row("Delay", text.delay) + "</table>\n";
    html += "<h2>Default values</h2>\n" + defaultsTable(n);
    html += "<h2>A transition time</h2>\n<p>" + timedText(n) + " See [[settings]].</p>\n";
    html += "<h2>Transparency</h2>\n<p><b>Method " + std::to_string(info.nTransMethod) + ".</b> "
        + prose.text("method-" + std::to_string(info.nTransMethod)) + " See [[transparency]].</p>\n";
    html += "<h2>Display</h2>\n<p>" + prose.text(prose.needsPaletteDisplay(n) ? "display-palette" : "display-any")
        + " See [[displays]].</p>\n";
    return html;
}

} // namespace

std::string PreviewFileName(int nEffect)
{
    return "preview-" + threeDigits(nEffect) + ".gif";
}

std::string FamilyKey(int nEffect)
{
    const std::string_view family = effects::FamilyName(nEffect);
    return family.empty() ? std::string("plain copy") : std::string(family);
}

const std::string& EffectProse::text(const std::string& key) const
{
    static const std::string none;
    for (const auto& [name, value] : texts_)
        if (name == key)
            return value;
    return none;
}

bool EffectProse::read(const std::vector<SourceBlock>& blocks, std::string& error)
{
    families_.clear();
    texts_.clear();
    effects_.assign(engine::kEffectCount, {});
    std::vector<const SourceBlock*> ranges;
    for (const SourceBlock& block : blocks) {
        if (block.kind == "family") {
            FamilyText family;
            family.key = block.argument;
            family.title = block.field("title");
            family.body = block.body;
            applyFields(block, family.defaults);
            if (family.title.empty()) {
                error = block.where() + "a family needs a title";
                return false;
            }
            families_.push_back(std::move(family));
        } else if (block.kind == "effects") {
            ranges.push_back(&block);
        } else if (block.kind == "text") {
            texts_.emplace_back(block.argument, block.body);
        } else {
            error = block.where() + "unknown block";
            return false;
        }
    }
    for (const char* key : kTextKeys)
        if (text(key).empty()) {
            error = "the shared text \"@text " + std::string(key) + "\" is missing";
            return false;
        }
    for (int n = 0; n < engine::kEffectCount; ++n) {
        const std::string key = FamilyKey(n);
        const FamilyText* family = nullptr;
        for (const FamilyText& f : families_)
            if (f.key == key)
                family = &f;
        if (!family) {
            error = "no \"@family " + key + "\" for effect " + std::to_string(n);
            return false;
        }
        effects_[std::size_t(n)] = family->defaults;
        effects_[std::size_t(n)].family = key;
    }
    for (const SourceBlock* block : ranges) {
        int first = 0;
        int last = 0;
        if (!parseRange(block->argument, first, last)) {
            error = block->where() + "expected an effect number 0-" + std::to_string(engine::kEffectCount - 1)
                + " or a range A-B";
            return false;
        }
        for (int n = first; n <= last; ++n) {
            applyFields(*block, effects_[std::size_t(n)]);
            effects_[std::size_t(n)].about += block->body;
        }
    }
    for (int n = 0; n < engine::kEffectCount; ++n) {
        const EffectText& e = effects_[std::size_t(n)];
        if (e.grain.empty() || e.subgrain.empty() || e.delay.empty()) {
            error = "effect " + std::to_string(n) + " lacks the meaning of its grain, subgrain or delay";
            return false;
        }
    }
    // Families in the order of their first effect; one that no effect belongs to is a slip.
    std::vector<FamilyText> ordered;
    for (int n = 0; n < engine::kEffectCount; ++n)
        for (FamilyText& f : families_)
            if (!f.key.empty() && f.key == effects_[std::size_t(n)].family) {
                ordered.push_back(std::move(f));
                f.key.clear();
            }
    for (const FamilyText& f : families_)
        if (!f.key.empty()) {
            error = "no effect belongs to the family \"" + f.key + "\"";
            return false;
        }
    families_ = std::move(ordered);
    return true;
}

void AddEffectPages(HelpBook& book, const EffectProse& prose)
{
    std::vector<int> all;
    for (int n = 0; n < engine::kEffectCount; ++n)
        all.push_back(n);
    book.pages.push_back({"gallery", "Effect gallery", 1, {"gallery", "previews"},
        prose.text("gallery") + previewTable(all)});

    for (const FamilyText& family : prose.families()) {
        std::vector<int> members;
        for (int n = 0; n < engine::kEffectCount; ++n)
            if (prose.effect(n).family == family.key)
                members.push_back(n);
        book.pages.push_back({familyPageId(family.key), family.title, 1, {family.title}, family.body + previewTable(members)});
        for (const int n : members)
            book.pages.push_back({effectPageId(n), trimmedName(n), 2, {trimmedName(n)},
                effectBody(n, prose, family)});
    }
}

} // namespace help_writer
