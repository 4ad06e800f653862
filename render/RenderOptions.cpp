#include "render/RenderOptions.h"

#include "images/FileExtension.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace render {

namespace {

constexpr int kMaxPlace = kMaxScreenSide; // --at keeps every rectangle inside 16-bit coordinates

using demo::parseColor;
using demo::parseInt;
using demo::parseSeconds;

// "a,b,c": exactly `count` integers within [low, high].
std::optional<std::vector<int>> parseList(std::string_view s, std::size_t count, int low, int high)
{
    std::vector<int> values;
    for (;;) {
        const auto comma = s.find(',');
        const auto v = parseInt(s.substr(0, comma), low, high);
        if (!v)
            return std::nullopt;
        values.push_back(*v);
        if (comma == std::string_view::npos)
            break;
        s.remove_prefix(comma + 1);
    }
    if (values.size() != count)
        return std::nullopt;
    return values;
}

std::optional<ScreenSize> parseSize(std::string_view s)
{
    const auto x = s.find_first_of("xX");
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto w = parseInt(s.substr(0, x), 1, kMaxScreenSide);
    const auto h = parseInt(s.substr(x + 1), 1, kMaxScreenSide);
    if (!w || !h)
        return std::nullopt;
    return ScreenSize{*w, *h};
}

// The kind of output the name asks for: a picture or an animation by its extension, else a
// folder (also for a name that is all extension, such as ".png").
// The output a name asks for: a folder when it has no extension (or ends with a '/'), else
// the file type of its extension; nothing for an extension the renderer does not write.
std::optional<OutputKind> outputKindOf(std::string_view name)
{
    const std::string_view extension = images::FileExtension(name);
    const std::string_view stem = name.substr(0, name.size() - extension.size());
    if (extension.empty() || stem.empty() || stem.back() == '/' || stem.back() == '\\')
        return OutputKind::Folder;
    const std::pair<const char*, OutputKind> kinds[] = {
        {".png", OutputKind::Png}, {".gif", OutputKind::Gif}, {".mp4", OutputKind::Mp4}, {".webm", OutputKind::Webm}};
    for (const auto& [known, kind] : kinds)
        if (images::HasExtension(name, known))
            return kind;
    return std::nullopt;
}

using Setter = std::function<bool(RenderOptions&, std::string_view)>;

struct ValueOption {
    std::string_view name;
    std::string_view expects; // for the message when the value is bad
    Setter set;
};

Setter intInto(int RenderOptions::*field, int low, int high)
{
    return [=](RenderOptions& o, std::string_view v) {
        const auto n = parseInt(v, low, high);
        if (n)
            o.*field = *n;
        return n.has_value();
    };
}

Setter secondsInto(int RenderOptions::*field, int lowMs)
{
    return [=](RenderOptions& o, std::string_view v) {
        const auto ms = parseSeconds(v, lowMs, kMaxDurationMs);
        if (ms)
            o.*field = *ms;
        return ms.has_value();
    };
}

Setter textInto(std::string RenderOptions::*field)
{
    return [=](RenderOptions& o, std::string_view v) {
        o.*field = std::string(v);
        return !v.empty();
    };
}

const std::vector<ValueOption>& valueOptions()
{
    static const std::vector<ValueOption> options = {
        {"--from", "a picture file", textInto(&RenderOptions::fromPicture)},
        {"--from-color", "RRGGBB", [](RenderOptions& o, std::string_view v) {
             const auto c = parseColor(v);
             if (c)
                 o.fromColor = *c;
             return c.has_value();
         }},
        {"--to", "a picture file", textInto(&RenderOptions::toPicture)},
        {"--seed", "a number from 0 to 4294967295", [](RenderOptions& o, std::string_view v) {
             unsigned seed = 0;
             const auto [at, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
             if (v.empty() || ec != std::errc() || at != v.data() + v.size())
                 return false;
             o.seed = seed;
             return true;
         }},
        {"--grain", "a number from -32768 to 32767", intInto(&RenderOptions::grain, -32768, 32767)},
        {"--subgrain", "a number from -32768 to 32767", intInto(&RenderOptions::subGrain, -32768, 32767)},
        {"--delay", "milliseconds from -32768 to 32767 (-1: the effect's default)", intInto(&RenderOptions::delay, -32768, 32767)},
        {"--transparent", "RRGGBB", [](RenderOptions& o, std::string_view v) {
             o.transparent = parseColor(v);
             return o.transparent.has_value();
         }},
        {"--size", "WIDTHxHEIGHT, each 1 to 16384", [](RenderOptions& o, std::string_view v) {
             o.size = parseSize(v);
             return o.size.has_value();
         }},
        {"--at", "X,Y, each -16384 to 16384", [](RenderOptions& o, std::string_view v) {
             const auto xy = parseList(v, 2, -kMaxPlace, kMaxPlace);
             if (xy) {
                 o.x = (*xy)[0];
                 o.y = (*xy)[1];
             }
             return xy.has_value();
         }},
        {"--display", "truecolor or palette", [](RenderOptions& o, std::string_view v) {
             if (v == "truecolor")
                 o.display = plt::gdi::DisplayKind::TrueColor;
             else if (v == "palette")
                 o.display = plt::gdi::DisplayKind::Palette256;
             return o.display.has_value();
         }},
        {"--path", "twelve numbers from -32768 to 32767 separated by commas", [](RenderOptions& o, std::string_view v) {
             const auto values = parseList(v, 12, -32768, 32767);
             if (values) {
                 BezierSettings settings{};
                 std::copy(values->begin(), values->end(), settings.begin());
                 o.path = settings;
             }
             return values.has_value();
         }},
        {"--show", "a settings file or a folder of pictures", textInto(&RenderOptions::showFile)},
        {"--out", "a folder, NAME.png, NAME.gif, NAME.mp4 or NAME.webm", textInto(&RenderOptions::out)},
        {"--fps", "frames per second from 1 to 120", intInto(&RenderOptions::fps, 1, kMaxFps)},
        {"--duration", "seconds from 0.001 to 3600 (up to three decimals)", secondsInto(&RenderOptions::durationMs, 1)},
        {"--crf", "a quality from 0 (best) to 63 (51 for h264)", intInto(&RenderOptions::crf, 0, 63)},
        {"--codec", "h264, vp9 or av1", [](RenderOptions& o, std::string_view v) {
             const std::pair<const char*, VideoCodec> codecs[] = {
                 {"h264", VideoCodec::H264}, {"vp9", VideoCodec::Vp9}, {"av1", VideoCodec::Av1}};
             for (const auto& [name, codec] : codecs)
                 if (v == name)
                     o.codec = codec;
             return o.codec != VideoCodec::Default;
         }},
        {"--threads", "a number of encoder threads from 1 to 64", intInto(&RenderOptions::encoderThreads, 1, 64)},
        {"--audio", "a sound file", textInto(&RenderOptions::audio)},
    };
    return options;
}

// The combination of options, once each one is valid on its own.
std::string checkCombination(const RenderOptions& o, const std::vector<std::string>& given)
{
    auto was = [&](std::string_view name) { return std::find(given.begin(), given.end(), name) != given.end(); };
    if (o.out.empty())
        return "--out is missing";
    if (!o.writePngs && o.outputKind != OutputKind::Folder)
        return "--no-png goes with a folder output only";
    if (was("--fps") && !o.isVideo())
        return "--fps goes with a .gif, .mp4 or .webm output only";
    const bool movie = o.outputKind == OutputKind::Mp4 || o.outputKind == OutputKind::Webm;
    for (std::string_view name : {"--crf", "--codec", "--threads", "--audio"})
        if (was(name) && !movie)
            return std::string(name) + " goes with a .mp4 or .webm output only";
    if (o.outputKind == OutputKind::Webm && o.codec == VideoCodec::H264)
        return "--codec h264 does not go into a .webm file (vp9 or av1 do)";
    if (o.crf > 51 && (o.codec == VideoCodec::H264 || (o.codec == VideoCodec::Default && o.outputKind == OutputKind::Mp4)))
        return "--crf of h264 goes from 0 to 51";
    if (was("--strict") && !o.isShow())
        return "--strict goes with --show only";
    if (was("--seed") && !o.randomEffects() && !o.show.shuffle)
        return "--seed goes with --effect random, --effects, --random or --shuffle only";
    if (std::string clash = demo::checkFolderShowFlags(given); !clash.empty())
        return clash;
    const auto folderOnly = {"--transition", "--shuffle", "--recursive", "--once", "--fullscreen"};
    if (o.isShow() && o.showIsFolder) {
        for (std::string_view name : {"--from", "--from-color", "--to", "--grain", "--subgrain", "--delay",
                 "--transparent", "--at", "--path"})
            if (was(name))
                return std::string(name) + " does not go with --show FOLDER";
        if (was("--duration") && was("--transition"))
            return "--duration and --transition exclude each other (with --show FOLDER they are the same)";
        return {};
    }
    if (o.isShow()) {
        for (std::string_view name : {"--from", "--from-color", "--to", "--grain", "--subgrain", "--delay",
                 "--transparent", "--at", "--path", "--duration", "--hold", "--background", "--fit"})
            if (was(name))
                return std::string(name) + " does not go with --show FILE.INI: the settings file gives it";
        for (std::string_view name : folderOnly)
            if (was(name))
                return std::string(name) + " goes with --show FOLDER only";
        if (was("--effect") && !o.randomEffects())
            return "--effect does not go with --show FILE.INI: the settings file gives it (--effect random does)";
        return {};
    }
    for (std::string_view name : folderOnly)
        if (was(name))
            return std::string(name) + " goes with --show FOLDER only";
    if (o.toPicture.empty())
        return "--to (or --show) is missing";
    if (was("--from") && was("--from-color"))
        return "--from and --from-color exclude each other";
    if (o.show.effect < 0 && !o.randomEffects())
        return "--effect is missing";
    return {};
}

} // namespace

ParsedOptions parseOptions(std::span<const std::string> args)
{
    ParsedOptions parsed;
    RenderOptions& o = parsed.options;
    std::vector<std::string> given;
    std::string error;
    auto givenBefore = [&](std::string_view name) { return std::find(given.begin(), given.end(), name) != given.end(); };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--version") {
            o.version = true;
            continue;
        }
        if (arg == "--list-effects") {
            o.listEffects = true;
            continue;
        }
        if (!error.empty())
            continue; // keep looking for --help only
        if (arg == "--strict") {
            o.strict = true;
            given.emplace_back(arg);
            continue;
        }
        if (arg == "--no-png") {
            o.writePngs = false;
            given.emplace_back(arg);
            continue;
        }
        if (const demo::ShowFlagReading flag = demo::readFolderShowFlag(args, i, o.show); flag.matched) {
            error = givenBefore(flag.name) ? flag.name + " is given twice" : flag.error;
            given.push_back(flag.name);
            continue;
        }
        std::optional<std::string_view> value;
        const auto equals = arg.find('=');
        if (arg.starts_with("--") && equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
        }
        const auto& table = valueOptions();
        const auto option = std::find_if(table.begin(), table.end(), [&](const ValueOption& v) { return v.name == arg; });
        if (option == table.end()) {
            error = "unknown option '" + std::string(arg) + "'";
            continue;
        }
        if (givenBefore(option->name)) {
            error = std::string(option->name) + " is given twice";
            continue;
        }
        if (!value) {
            if (i + 1 == args.size()) {
                error = std::string(option->name) + " needs " + std::string(option->expects);
                continue;
            }
            value = args[++i];
        }
        given.emplace_back(option->name);
        if (!option->set(o, *value))
            error = std::string(option->name) + " '" + std::string(*value) + "': expected " + std::string(option->expects);
    }
    if (o.help || o.version || o.listEffects)
        return parsed;
    if (error.empty()) {
        const std::optional<OutputKind> kind = outputKindOf(o.out);
        if (kind) {
            o.outputKind = *kind;
            std::error_code ec;
            o.showIsFolder = o.isShow() && std::filesystem::is_directory(o.showFile, ec);
            error = checkCombination(o, given);
        } else {
            error = "--out '" + o.out + "': the renderer writes a folder, NAME.png, NAME.gif, NAME.mp4 or NAME.webm"
                " (a folder whose name has a dot ends with '/')";
        }
    }
    parsed.error = error;
    // A folder show holds each picture unless told otherwise (one transition ends on its last
    // step), and its --duration is its --transition.
    if (o.showIsFolder && !givenBefore("--hold"))
        o.show.holdMs = demo::kFolderHoldMs;
    if (o.showIsFolder && o.durationMs >= 0) {
        o.show.transitionMs = o.durationMs;
        o.durationMs = -1;
    }
    return parsed;
}

const std::string& usageText()
{
    static const std::string text = std::string(R"(Usage:
  peltrano-render --to PICTURE [--from PICTURE | --from-color RRGGBB]
                  --effect N|NAME|random | --effects LIST | --random [--seed N]
                  [--grain N] [--subgrain N] [--delay MS] [--transparent RRGGBB]
                  [--duration SECONDS] [--hold SECONDS]
                  [--background RRGGBB] [--fit contain|cover]
                  [--size WxH] [--at X,Y] [--path BEZ0X,BEZ0Y,...,ENDWIDTH,ENDHEIGHT]
                  [--display truecolor|palette] --out OUTPUT [--fps N] [--no-png]
                  [--codec h264|vp9|av1] [--crf N] [--threads N] [--audio FILE]
  peltrano-render --show FOLDER [FOLDER-SHOW OPTIONS] [--duration SECONDS] [--seed N]
                  [--size WxH] [--display truecolor|palette] --out OUTPUT
                  [--fps N] [--no-png] [--codec ...] [--crf N] [--threads N] [--audio FILE]
  peltrano-render --show FILE.INI [--effect random | --effects LIST | --random [--seed N]]
                  [--size WxH] [--display truecolor|palette] --out OUTPUT
                  [--fps N] [--no-png] [--codec ...] [--crf N] [--threads N] [--audio FILE]
                  [--strict]
  peltrano-render --list-effects
  peltrano-render --version

Plays a transition (or a whole slide show) through the transition engine without a window
system and writes what the screen shows.

  --to PICTURE         the picture the transition brings in (.BMP, .DIB, .JPG, .PNG,
                       .WEBP: a photo is taken by its contents, turned by its EXIF tag,
                       and fitted to the screen as --fit says, centred on --background)
  --from PICTURE       the picture on the screen before: a bitmap at its top-left
                       corner, a photo fitted like --to's
  --from-color RRGGBB  the colour of the screen before (default 000000)
  --seed N             the same seed chooses the same effects and the same shuffled order
                       (default: a new choice)
  --grain, --subgrain, --delay
                       the effect's settings; -1 (the default) takes the effect's own
  --transparent RRGGBB the picture's colour through which the old screen shows
  --duration SECONDS   one transition lasts this long (0.001..3600): the grain and
                       subgrain left at -1 are chosen for steps as fine as a 60 Hz
                       display shows, and the steps share the time out (--delay unused).
                       With --show FOLDER: the same as --transition
  --size WxH           the screen, 1..16384 each (default: 1920x1080 for a folder or a
                       photo, else what the bitmaps need; for a settings file
                       PELTRANO_SCREEN, else the demo program's window)
  --at X,Y             where the picture's top-left corner goes (default 0,0)
  --path ...           a slide's twelve Bezier settings: the motion after the transition
  --display KIND       truecolor (32-bit) or palette (256 colours); default from
                       PELTRANO_DISPLAY, else truecolor
  --show FILE.INI      plays the slide list of a settings file once through
  --show FOLDER        plays the folder's pictures once through, in natural order, each
                       fitted to the screen, with the effects in turn unless told otherwise;
                       a picture that cannot be read is skipped with a warning
  --strict             with --show FOLDER: a picture that cannot be read ends the run
                       (exit code 2, no output)
  --out OUTPUT         a folder: 0000.png (the screen before), one PNG per frame step,
                       and frames.csv (index, delay ms, time ms, effect);
                       NAME.png: the final screen; NAME.gif, NAME.mp4, NAME.webm: an
                       animation timed by the steps' delays (needs ffmpeg)
  --fps N              frames per second of an animation, 1..120 (default 30)
  --no-png             with a folder: frames.csv only
  --codec CODEC        h264 (MP4's default), vp9 (WebM's default) or av1
  --crf N              the video's quality, 0 (best) to 63 (51 for h264); lower is
                       bigger (defaults: h264 18, vp9 30, av1 35)
  --threads N          threads ffmpeg's video encoder may use (default: its choice)
  --audio FILE         a sound track, cut at the video's end (or padded with silence)
                       and faded out over its last second
  --list-effects       every effect's number and name, and which ones have no routine yet
                       (those are drawn as effect 0, one copy of the picture)
  --version            the program's name and version

Folder-show options, the same as pltdemo's; --effect, --effects, --random, --background
and --fit serve one transition too, --hold as well (default 0 there), and --effect random
or --effects LIST or --random a settings file's show. A rendered show always plays once;
--once and --fullscreen are taken so that a pltdemo command line renders as it plays.
)") + std::string(demo::folderShowFlagsHelp()) + R"(
Exit codes: 0 done, 1 bad arguments, 2 a picture could not be read,
3 out of memory or the output could not be written.
)";
    return text;
}

} // namespace render
