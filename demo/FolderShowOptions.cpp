/*
 * Turns command-line flags into FolderShowOptions by means of one table, whose rows pair a flag's
 * name with the wording for a bad value and a function that stores the value. The caller walks its
 * arguments and hands over one index at a time; the reader looks the name up, finds the value and
 * lets the row's function judge it. Conflicts between flags are checked separately, from the names
 * the caller has collected, because a single reading sees one flag only.
 */
#include "demo/FolderShowOptions.h"

#include "demo/EffectChoice.h"
#include "demo/EffectNames.h"
#include "demo/OptionValues.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace demo {

namespace {

// An empty `expects` does double duty: it marks a switch, so the reader refuses a value for it.
// `set` returns false for an unusable value, and the reader then builds the message from
// `expects`.
struct ShowFlag {
    std::string_view name;
    std::string_view expects; // what its value is, for the message when it is bad; empty: it takes none
    std::function<bool(FolderShowOptions&, std::string_view)> set;
};

std::function<bool(FolderShowOptions&, std::string_view)> secondsInto(int FolderShowOptions::*field)
{
    // The field is written only after a successful parse, so a bad value leaves the earlier
    // setting in place.
    return [=](FolderShowOptions& o, std::string_view v) {
        const auto ms = parseSeconds(v, 0, kMaxOptionSecondsMs);
        if (ms)
            o.*field = *ms;
        return ms.has_value();
    };
}

std::function<bool(FolderShowOptions&, std::string_view)> switchOn(bool FolderShowOptions::*field)
{
    // The assignment yields the true just stored, which is also the success result `set` must
    // give.
    return [=](FolderShowOptions& o, std::string_view) { return o.*field = true; };
}

const std::vector<ShowFlag>& showFlags()
{
    static const std::vector<ShowFlag> flags = {
        {"--hold", "seconds from 0 to 3600 (up to three decimals)", secondsInto(&FolderShowOptions::holdMs)},
        {"--transition", "seconds from 0 to 3600 (up to three decimals)", secondsInto(&FolderShowOptions::transitionMs)},
        {"--effect", "an effect number 0 to 110, an effect's name or random", [](FolderShowOptions& o, std::string_view v) {
             // Tested before the name lookup, so this word never reaches findEffect. `effect` is
             // left alone here; the choice list alone carries the randomness.
             if (v == "random") {
                 o.effectChoices = everyDrawnEffect();
                 return true;
             }
             const auto e = findEffect(v);
             if (e)
                 o.effect = *e;
             // Success is judged by presence, not by the number, since effect 0 is valid.
             return e.has_value();
         }},
        {"--effects", "a list of effect numbers, ranges (40-47), names and families (wipes)",
            [](FolderShowOptions& o, std::string_view v) {
                // A list replaces what was there, while --random fills only an empty one. So
                // "--random --effects 1-8" and "--effects 1-8 --random" both end with the list
                // 1-8.
                auto list = parseEffectList(v);
                if (list)
                    o.effectChoices = std::move(*list);
                return list.has_value();
            }},
        {"--random", "", [](FolderShowOptions& o, std::string_view) {
             if (o.effectChoices.empty()) // an --effects list is already chosen from at random
                 o.effectChoices = everyDrawnEffect();
             return true;
         }},
        {"--shuffle", "", switchOn(&FolderShowOptions::shuffle)},
        {"--recursive", "", switchOn(&FolderShowOptions::recursive)},
        {"--background", "RRGGBB or #RRGGBB", [](FolderShowOptions& o, std::string_view v) {
             const auto c = parseColor(v);
             if (c)
                 o.background = *c;
             return c.has_value();
         }},
        {"--fit", "contain or cover", [](FolderShowOptions& o, std::string_view v) {
             if (v == "contain")
                 o.fit = images::PictureFit::Contain;
             else if (v == "cover")
                 o.fit = images::PictureFit::Cover;
             return v == "contain" || v == "cover";
         }},
        {"--once", "", switchOn(&FolderShowOptions::once)},
        {"--fullscreen", "", switchOn(&FolderShowOptions::fullscreen)},
    };
    return flags;
}

} // namespace

ShowFlagReading readFolderShowFlag(std::span<const std::string> args, std::size_t& i, FolderShowOptions& options)
{
    ShowFlagReading reading;
    std::string_view arg = args[i];
    std::optional<std::string_view> value;
    // Only arguments starting with "--" are split, so a path containing '=' stays whole.
    // "--hold=5" gives the name "--hold" and the value "5"; a second '=' would belong to the
    // value.
    if (const auto equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
        value = arg.substr(equals + 1);
        arg = arg.substr(0, equals);
    }
    const auto& flags = showFlags();
    const auto flag = std::find_if(flags.begin(), flags.end(), [&](const ShowFlag& f) { return f.name == arg; });
    // Nothing has been changed yet, neither `i` nor the options, so the caller can still treat the
    // argument as something else.
    if (flag == flags.end())
        return reading;
    reading.matched = true;
    reading.name = std::string(flag->name);
    if (flag->expects.empty()) {
        // Tests whether a value was given, not its text: "--once=" is refused too.
        if (value)
            reading.error = reading.name + " takes no value";
        else
            flag->set(options, {});
        return reading;
    }
    if (!value) {
        if (i + 1 == args.size()) {
            reading.error = reading.name + " needs " + std::string(flag->expects);
            return reading;
        }
        // The next argument is taken whatever it looks like, and `i` stays on it even if the value
        // is then refused. The caller's own increment therefore steps past both.
        value = args[++i];
    }
    if (!flag->set(options, *value))
        reading.error = reading.name + " '" + std::string(*value) + "': expected " + std::string(flag->expects);
    return reading;
}

std::string checkFolderShowFlags(std::span<const std::string> given)
{
    // Compares whole names, so `given` must hold them as ShowFlagReading::name gives them, without
    // "=VALUE". --effects with --random is allowed.
    auto was = [&](std::string_view name) { return std::find(given.begin(), given.end(), name) != given.end(); };
    if (was("--effect") && was("--effects"))
        return "--effect and --effects exclude each other";
    if (was("--effect") && was("--random"))
        return "--effect and --random exclude each other";
    return {};
}

std::string_view folderShowFlagsHelp()
{
    // The defaults 3 and 1.2 repeat kFolderHoldMs and kFolderTransitionMs as text, so a change
    // there must be made here as well.
    return R"(  --hold SECONDS       each picture stands this long after its transition (default 3)
  --transition SECONDS each transition lasts this long (default 1.2; 0: each effect at
                       its own pace)
  --effect N|NAME      every picture with this effect: a number 0..110 or its name
                       ("Top to Bottom"); random: any effect, chosen anew for each picture
  --effects LIST       each picture with an effect chosen at random from a list of numbers,
                       ranges, names and families separated by commas ("1-8,dissolves")
  --random             each picture with an effect chosen at random, from LIST if given
                       (without any of these three: the effects in turn)
  --shuffle            the pictures in a random order (default: natural order by name,
                       IMG_2 before IMG_10, letter case ignored)
  --recursive          the folders' sub-folders too
  --background RRGGBB  the colour around a picture fitted whole (default 000000, black;
                       #RRGGBB too)
  --fit contain|cover  contain (the default): each picture whole, the rest in the background
                       colour; cover: each picture fills the screen, its overhang cut off
                       equally on both sides
  --once               the pictures once through, then the show ends
  --fullscreen         the show starts full screen
)";
}

} // namespace demo
