// What one run of peltrano-render is asked to do, read from its command line.
//
// Either one transition (--to with --from or --from-color) or a whole show (--show); never
// both. Every number is checked here against the range the engine and the screen accept, so
// the renderer itself never sees a value it cannot use.
#pragma once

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
constexpr int kMaxDurationMs = 3600 * 1000;

// The twelve numbers of a slide's Bezier settings, in the order the settings file writes
// them: the four curve points (x, y), then the start and the end size.
using BezierSettings = std::array<int, 12>;

struct ScreenSize {
    int width = 0;
    int height = 0;
};

struct RenderOptions {
    // One transition.
    std::string fromPicture;             // empty: the screen is filled with fromColor
    COLORREF fromColor = 0;              // black unless --from-color
    std::string toPicture;
    int effect = -1;                     // 0..107 once parsed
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

    // Both.
    std::optional<plt::gdi::DisplayKind> display; // default: the environment's choice
    std::string out;
    OutputKind outputKind = OutputKind::Folder;
    bool writePngs = true; // folder output: false writes frames.csv alone
    bool strict = false;   // --strict: a folder show's picture that cannot be read fails the run
    int fps = 30;
    int durationMs = -1;   // --duration: the transition's steps last this long; -1: their own delays
    int holdMs = 0;        // --hold: the screen at the end of a transition stays this long

    // Videos.
    VideoCodec codec = VideoCodec::Default;
    int crf = -1;          // -1: the codec's default quality
    int encoderThreads = 0; // 0: ffmpeg's choice
    std::string audio;     // a sound file laid under the video, cut or faded to its length

    // Effects chosen at random, one per transition, from `effectChoices` (--effect random,
    // --effects LIST), repeatably for one `seed`.
    std::vector<int> effectChoices;
    std::optional<unsigned> seed;

    bool help = false;
    bool listEffects = false;

    bool isShow() const { return !showFile.empty(); }
    bool isVideo() const { return outputKind == OutputKind::Gif || outputKind == OutputKind::Mp4 || outputKind == OutputKind::Webm; }
    bool randomEffects() const { return !effectChoices.empty(); }
};

// The options, or the one-line reason why the command line is not usable. --help wins over
// every other problem.
struct ParsedOptions {
    RenderOptions options;
    std::string error; // empty when the options are usable
};

ParsedOptions parseOptions(std::span<const std::string> args);

// The text --help prints.
const char* usageText();

} // namespace render
