#include "render/VideoSink.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace render {

namespace {

// The YUV 4:2:0 formats of the video codecs need even sides; an odd one gets a black line.
constexpr const char* kEvenSides = "pad=ceil(iw/2)*2:ceil(ih/2)*2";

// ffmpeg's arguments for raw frames of this size on its standard input, written to `output`
// in the format of `kind`.
std::vector<std::string> encoderArguments(OutputKind kind, int width, int height, int fps, const std::string& output)
{
    std::vector<std::string> a = {"-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "rawvideo",
        "-pix_fmt", "bgr0", "-video_size", std::to_string(width) + "x" + std::to_string(height), "-framerate",
        std::to_string(fps), "-i", "pipe:0"};
    switch (kind) {
    case OutputKind::Gif:
        // One palette made from every frame, then every frame mapped to it.
        a.insert(a.end(), {"-filter_complex", "split[frames][again];[again]palettegen[palette];[frames][palette]paletteuse",
                              "-f", "gif"});
        break;
    case OutputKind::Mp4:
        a.insert(a.end(), {"-vf", kEvenSides, "-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt",
                              "yuv420p", "-movflags", "+faststart", "-f", "mp4"});
        break;
    case OutputKind::Webm:
        a.insert(a.end(), {"-vf", kEvenSides, "-c:v", "libvpx-vp9", "-crf", "30", "-b:v", "0", "-deadline", "good",
                              "-cpu-used", "4", "-row-mt", "1", "-pix_fmt", "yuv420p", "-f", "webm"});
        break;
    case OutputKind::Folder:
    case OutputKind::Png:
        break;
    }
    a.push_back(output);
    return a;
}

} // namespace

VideoSink::VideoSink(std::filesystem::path file, OutputKind kind, int fps)
    : file_(std::move(file)), kind_(kind), timeline_(fps)
{
}

void VideoSink::hold(const FrameImage& image)
{
    std::memcpy(held_.get(), image.pixels.data(), heldBytes_);
}

bool VideoSink::writeHeld(long times)
{
    for (long i = 0; i < times; ++i)
        if (!encoder_.write({held_.get(), heldBytes_})) {
            std::string error;
            encoder_.finish(error);
            return fail(error);
        }
    return true;
}

bool VideoSink::begin(const FrameImage& screen)
{
    heldBytes_ = screen.pixels.size();
    held_.reset(new (std::nothrow) std::uint8_t[heldBytes_]);
    if (!held_)
        return fail("out of memory");
    hold(screen);
    std::string error;
    staged_ = StagedOutput::create(file_, StagedOutput::Kind::File, error);
    if (!staged_)
        return fail(error);
    const auto arguments = encoderArguments(kind_, screen.width, screen.height, timeline_.fps(),
        staged_->temporary().string());
    return encoder_.start(arguments, error) || fail(error);
}

bool VideoSink::frame(const FrameImage& image, const FrameStep& step)
{
    if (!writeHeld(timeline_.advance(step.timeMs)))
        return false;
    hold(image);
    return true;
}

bool VideoSink::end(const FrameImage&, long totalMs)
{
    if (!writeHeld(timeline_.finish(totalMs)))
        return false;
    std::string error;
    if (!encoder_.finish(error))
        return fail(error);
    return staged_->commit(error) || fail(error);
}

} // namespace render
