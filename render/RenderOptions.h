// What one run of peltrano-render is asked to do, read from its command line.
//
// Either one transition (--to with --from or --from-color) or a whole show (--show); never
// both. Every number is checked here against the range the engine and the screen accept, so
// the renderer itself never sees a value it cannot use. The flags of a show of a folder are
// pltdemo's (demo/FolderShowOptions.h), read by the same parser; the effect, hold, fit and
// background flags among them serve one transition too.
#pragma once

#include "demo/FolderShowOptions.h"
#include "demo/OptionValues.h"
#include "platform/Win16Types.h"
#include "platform/gdi/Display.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace render {

constexpr int kMaxScreenSide = 16384;
constexpr int kMaxFps = 120;

enum class OutputKind { Folder, Png, Gif, Mp4, Webm };
enum class VideoCodec { Default, H264, Vp9, Av1 }; // Default: H.264 in MP4, VP9 in WebM
constexpr int kMaxDurationMs = demo::kMaxOptionSecondsMs;
// The screen of a folder show, and of one transition that has a photo, without --size.
constexpr int kPhotoScreenWidth = 1920;
constexpr int kPhotoScreenHeight = 1080;

// The twelve numbers of a slide's Bezier settings, in the order the settings file writes
// them: the four curve points (x, y), then the start and the end size.
using BezierSettings = std::array<int, 12>;

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The folder-show options before any is read: no hold, since one transition ends on its last
// step unless --hold says otherwise.
inline demo::FolderShowOptions unheldShowOptions()
{
    demo::FolderShowOptions options;
    options.holdMs = 0;
    return options;
}

struct RenderOptions {
    // One transition.
    std::string fromPicture;             // empty: the screen is filled with fromColor
    COLORREF fromColor = 0;              // black unless --from-color
    std::string toPicture;
    int grain = -1;                      // -1: the catalogue's default, as the engine takes it
    int subGrain = -1;
    int delay = -1;
    std::optional<COLORREF> transparent; // the picture's colour that lets the old screen show
    std::optional<ScreenSize> size;      // default: what the pictures need
    int x = 0;                           // where the picture goes on the screen
    int y = 0;
    std::optional<BezierSettings> path;

    // A whole show.
    std::string showFile;
    bool showIsFolder = false;           // --show names a folder, not a settings file

    // Both.
    std::optional<plt::gdi::DisplayKind> display; // default: the environment's choice
    std::string out;
    OutputKind outputKind = OutputKind::Folder;
    bool writePngs = true; // folder output: false writes frames.csv alone
    bool strict = false;   // --strict: a folder show's picture that cannot be read fails the run
    int fps = 30;
    int durationMs = -1;   // --duration: the transition lasts this long, paced by the engine; -1: by its delays
    // The effects (show.effect: 0..engine::kEffectCount - 1 once parsed for one transition),
    // the hold (one transition: the screen at its end stays this long; a folder show's default
    // once parsed), the fit and the background; the rest for a folder show.
    demo::FolderShowOptions show = unheldShowOptions();

    // Videos.
    VideoCodec codec = VideoCodec::Default;
    int crf = -1;          // -1: the codec's default quality
    int encoderThreads = 0; // 0: ffmpeg's choice
    std::string audio;     // a sound file laid under the video, cut or faded to its length

    // Effects chosen at random (show.effectChoices), and a shuffled folder, repeatably for
    // one `seed`.
    std::optional<unsigned> seed;

    bool help = false;
    bool version = false;
    bool listEffects = false;

    bool isShow() const { return !showFile.empty(); }
    bool isVideo() const { return outputKind == OutputKind::Gif || outputKind == OutputKind::Mp4 || outputKind == OutputKind::Webm; }
    bool randomEffects() const { return show.randomEffects(); }
};

// The options, or the one-line reason why the command line is not usable. --help (and
// --version, --list-effects) win over every other problem.
struct ParsedOptions {
    RenderOptions options;
    std::string error; // empty when the options are usable
};

ParsedOptions parseOptions(std::span<const std::string> args);

// The text --help prints.
const std::string& usageText();

} // namespace render
