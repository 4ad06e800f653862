#include "tools/help-writer/Previews.h"

#include "effects/EffectRegistry.h"
#include "engine/EffectCatalogue.h"
#include "platform/gdi/GdiState.h"
#include "platform/kernel/Kernel.h"
#include "render/RenderSession.h"
#include "render/TransitionRender.h"
#include "tools/help-writer/PreviewSink.h"
#include "tools/sample-pictures/DibFileWriter.h"
#include "tools/sample-pictures/Pictures.h"

#include <sstream>

namespace help_writer {
namespace {

constexpr int kPreviewFps = 25;
// The transition plays in this time, faster or slower than the effect runs; the pictures
// before and after are held a while, so that a looping preview shows where it starts and
// where it ends.
constexpr long kMinPlayMs = 1500;
constexpr long kMaxPlayMs = 4000;
constexpr long kHoldFirstMs = 500;
constexpr long kHoldLastMs = 1200;

struct PreviewPicture {
    const char* file;
    samples::Painter paint;
};
constexpr PreviewPicture kBefore{"preview-before.bmp", samples::PaintSunset};
constexpr PreviewPicture kAfter{"preview-after.bmp", samples::PaintLagoon};

// Paints a picture at the preview's size on a true-colour display and writes it as a 24-bit
// bitmap file.
bool writePicture(const std::filesystem::path& file, samples::Painter paint)
{
    plt::gdi::DisplayConfig trueColor;
    trueColor.kind = plt::gdi::DisplayKind::TrueColor;
    plt::gdi::resetGdi(trueColor);
    samples::Canvas canvas(kPreviewWidth, kPreviewHeight);
    if (!canvas.valid())
        return false;
    samples::ColorSet colors;
    paint(canvas, colors);
    const HGLOBAL dib = canvas.pack(24, BI_RGB, 0);
    if (!dib)
        return false;
    const bool written = samples::WriteDibFile(file.string(), dib);
    GlobalFree(dib);
    return written;
}

} // namespace

bool WritePreviews(const std::filesystem::path& folder, const std::filesystem::path& workDirectory,
    const EffectProse& prose, std::string& error)
{
    const std::filesystem::path before = workDirectory / kBefore.file;
    const std::filesystem::path after = workDirectory / kAfter.file;
    if (!writePicture(before, kBefore.paint) || !writePicture(after, kAfter.paint)) {
        error = "cannot paint the preview pictures into " + workDirectory.string();
        return false;
    }
    effects::RegisterEffectRoutines();
    for (int n = 0; n < engine::kEffectCount; ++n) {
        render::RenderOptions options;
        options.fromPicture = before.string();
        options.toPicture = after.string();
        options.show.effect = n;
        options.size = render::ScreenSize{kPreviewWidth, kPreviewHeight};
        options.display = prose.needsPaletteDisplay(n) ? plt::gdi::DisplayKind::Palette256 : plt::gdi::DisplayKind::TrueColor;
        options.outputKind = render::OutputKind::Gif;
        options.out = (folder / PreviewFileName(n)).string();

        // Once for the time the effect takes, then for the pictures on the scaled clock.
        std::ostringstream out;
        std::ostringstream messages;
        DurationSink duration;
        render::RenderIo timing{out, messages, false, &duration};
        render::RenderResult result = render::renderTransition(options, timing);
        PreviewSink sink(kPreviewFps, PlayTimeScale(duration.totalMs(), kMinPlayMs, kMaxPlayMs));
        render::RenderIo io{out, messages, false, &sink};
        if (result.done())
            result = render::renderTransition(options, io);
        if (!result.done()) {
            error = "effect " + std::to_string(n) + ": " + result.message;
            return false;
        }
        const std::vector<AnimationFrame> frames = sink.animation(kHoldFirstMs, kHoldLastMs);
        if (!WriteGif(folder / PreviewFileName(n), sink.width(), sink.height(), frames, error))
            return false;
    }
    return true;
}

} // namespace help_writer
