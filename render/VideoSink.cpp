#include "render/VideoSink.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace render {

namespace {

// The YUV 4:2:0 formats of the video codecs need even sides; an odd one gets a black line.
constexpr const char* kEvenSides = "pad=ceil(iw/2)*2:ceil(ih/2)*2";
// The palette pass looks at every other pixel of every other row: the colours of a frame
// are all there at a quarter of the work.
constexpr const char* kPaletteFilter = "scale=ceil(iw/2):ceil(ih/2):flags=neighbor,palettegen=stats_mode=full";
// The smallest side the AV1 encoder takes.
constexpr int kAv1MinSide = 64;
// The sound fades out over the video's last second.
constexpr long kAudioFadeMs = 1000;

// `text` as a value of a filter's option inside a filter graph: escaped for the option
// parser (its separators and escapes), then for the graph parser. Whatever the text, it
// stays one value and cannot end the filter or start another.
std::string filterGraphValue(const std::string& text)
{
    const auto escape = [](const std::string& in, const char* special) {
        std::string out;
        for (char c : in) {
            if (std::strchr(special, c) && c != '\0')
                out += '\\';
            out += c;
        }
        return out;
    };
    return escape(escape(text, "\\':"), "\\'[],;");
}

std::string seconds(long ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%ld.%03ld", ms / 1000, ms % 1000);
    return text;
}

VideoCodec codecOf(const RenderOptions& o)
{
    if (o.codec != VideoCodec::Default)
        return o.codec;
    return o.outputKind == OutputKind::Webm ? VideoCodec::Vp9 : VideoCodec::H264;
}

} // namespace

VideoSink::VideoSink(const RenderOptions& options, const RenderPass& pass)
    : options_(options), pass_(pass),
      timeline_(pass.kind == RenderPass::Kind::GifColours ? std::min(options.fps, kPaletteFps) : options.fps)
{
}

std::vector<std::string> VideoSink::encoderArguments(int width, int height, const std::string& output) const
{
    std::vector<std::string> a = {"-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "rawvideo",
        "-pix_fmt", "bgr0", "-video_size", std::to_string(width) + "x" + std::to_string(height), "-framerate",
        std::to_string(timeline_.fps()), "-i", "pipe:0"};
    if (pass_.kind == RenderPass::Kind::GifColours) {
        // -update: the name is the file itself, never a pattern of numbered files ("%d").
        a.insert(a.end(), {"-vf", kPaletteFilter, "-f", "image2", "-update", "1", "-c:v", "png", output});
        return a;
    }
    if (pass_.kind == RenderPass::Kind::GifFrames) {
        // The palette comes in through the graph rather than as a second input: ffmpeg gives
        // every input of several a thread with a queue of frames, some 70 MB at 1080p.
        a.insert(a.end(),
            {"-vf", "movie=" + filterGraphValue(pass_.palette.string()) + "[colours];[in][colours]paletteuse", "-f",
                "gif", output});
        return a;
    }
    const int crf = options_.crf;
    a.insert(a.end(), {"-vf", kEvenSides, "-pix_fmt", "yuv420p"});
    switch (codecOf(options_)) {
    case VideoCodec::Default:
    case VideoCodec::H264:
        // No lookahead thread of its own: its queue of frames is some 30 MB at 1080p.
        a.insert(a.end(), {"-c:v", "libx264", "-preset", "veryfast", "-crf", std::to_string(crf < 0 ? 18 : crf),
                              "-x264-params", "sync-lookahead=0"});
        break;
    case VideoCodec::Vp9:
        a.insert(a.end(), {"-c:v", "libvpx-vp9", "-crf", std::to_string(crf < 0 ? 30 : crf), "-b:v", "0", "-deadline",
                              "good", "-cpu-used", "4", "-row-mt", "1"});
        break;
    case VideoCodec::Av1:
        a.insert(a.end(), {"-c:v", "libsvtav1", "-crf", std::to_string(crf < 0 ? 35 : crf), "-preset", "8"});
        break;
    }
    if (options_.encoderThreads > 0)
        a.insert(a.end(), {"-threads", std::to_string(options_.encoderThreads)});
    if (options_.outputKind == OutputKind::Mp4)
        a.insert(a.end(), {"-movflags", "+faststart", "-f", "mp4"});
    else
        a.insert(a.end(), {"-f", "webm"});
    a.push_back(output);
    return a;
}

bool VideoSink::write(const FrameImage& image, long times)
{
    for (long i = 0; i < times; ++i)
        if (!encoder_.write(image.pixels)) {
            std::string error;
            encoder_.finish(error);
            return fail(error);
        }
    return true;
}

bool VideoSink::begin(const FrameImage& screen)
{
    std::string error;
    if (pass_.kind == RenderPass::Kind::GifColours)
        return encoder_.start(encoderArguments(screen.width, screen.height, pass_.palette.string()), error) || fail(error);
    // The AV1 encoder refuses a smaller picture with a message that names no size.
    if (pass_.kind == RenderPass::Kind::Whole && codecOf(options_) == VideoCodec::Av1
        && (screen.width < kAv1MinSide || screen.height < kAv1MinSide))
        return fail("the AV1 encoder needs a screen of at least " + std::to_string(kAv1MinSide) + "x"
            + std::to_string(kAv1MinSide) + " pixels; this one is " + std::to_string(screen.width) + "x"
            + std::to_string(screen.height) + " (--size makes it larger)");
    staged_ = StagedOutput::create(options_.out, StagedOutput::Kind::File, error);
    if (!staged_)
        return fail(error);
    std::filesystem::path encoded = staged_->temporary();
    if (!options_.audio.empty() && pass_.kind == RenderPass::Kind::Whole) {
        // Known before any drawing, not after the whole video is made.
        if (access(options_.audio.c_str(), R_OK) != 0)
            return fail("cannot read the sound file '" + options_.audio + "': " + std::strerror(errno));
        silentVideo_ = StagedOutput::create(staged_->target().string() + ".video", StagedOutput::Kind::File, error);
        if (!silentVideo_)
            return fail(error);
        encoded = silentVideo_->temporary();
    }
    return encoder_.start(encoderArguments(screen.width, screen.height, encoded.string()), error) || fail(error);
}

// The screen before has no time of its own (the first step starts at once), so begin()
// writes nothing; each frame fills the output frames that end by the time the next starts.
bool VideoSink::frame(const FrameImage& image, const FrameStep& step)
{
    lastShown_ = timeline_.advance(step.timeMs + step.delayMs);
    return write(image, lastShown_);
}

// The screen at the end is what the last frame showed: it fills the rest of the time, and
// shows at least once.
bool VideoSink::end(const FrameImage& screen, long totalMs)
{
    if (!write(screen, timeline_.finish(totalMs, lastShown_ > 0)))
        return false;
    std::string error;
    if (!encoder_.finish(error))
        return fail(error);
    if (silentVideo_ && !addAudio(totalMs, error))
        return fail(error);
    return !staged_ || staged_->commit(error) || fail(error);
}

bool VideoSink::addAudio(long totalMs, std::string& error)
{
    const long videoMs = std::max(totalMs, timeline_.outputFrames() * 1000 / timeline_.fps());
    const long fadeMs = std::min(kAudioFadeMs, videoMs);
    const std::string fade = "apad,afade=t=out:st=" + seconds(videoMs - fadeMs) + ":d=" + seconds(fadeMs);
    const bool mp4 = options_.outputKind == OutputKind::Mp4;
    FfmpegPipe mux;
    const std::vector<std::string> arguments = {"-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-i",
        silentVideo_->temporary().string(), "-i", options_.audio, "-map", "0:v:0", "-map", "1:a:0", "-c:v", "copy",
        "-af", fade, "-c:a", mp4 ? "aac" : "libopus", "-t", seconds(videoMs), "-f", mp4 ? "mp4" : "webm",
        staged_->temporary().string()};
    return mux.start(arguments, error) && mux.finish(error);
}

} // namespace render
