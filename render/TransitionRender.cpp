#include "render/TransitionRender.h"

#include "demo/SlideShow.h"
#include "engine/Pacing.h"
#include "engine/TransInfo.h"
#include "engine/TransStatus.h"
#include "images/DibFile.h"
#include "images/DibPalette.h"
#include "images/FileExtension.h"
#include "images/LoadError.h"
#include "images/PhotoFile.h"
#include "show/DrawDibWithTransition.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Backend.h"
#include "platform/user/User.h"
#include "demo/EffectChoice.h"
#include "render/MessageBoxLog.h"
#include "render/MotionPath.h"
#include "render/Picture.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace render {

namespace {

std::string describe(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// A metafile is brought in as the slide show brings in a metafile slide: played at the size
// of the client area, which is the whole screen here.
bool isMetafile(const std::string& path)
{
    return images::HasExtension(path, ".wmf") || images::HasExtension(path, ".clp");
}

RenderResult load(Picture& picture, const std::string& path, std::ostream& err, const PhotoFitting& fitting)
{
    MessageBoxLog messages;
    if (picture.load(path, &fitting) != 0) {
        const auto texts = messages.take();
        return failure(kExitUnreadablePicture, texts.empty() ? "cannot read '" + path + "'" : texts.back());
    }
    if (picture.width() < 1 || picture.height() < 1 || picture.width() > kMaxScreenSide || picture.height() > kMaxScreenSide)
        return failure(kExitUnreadablePicture, "'" + path + "' is " + describe(picture.width(), picture.height())
                + ": a picture's sides must be 1 to " + std::to_string(kMaxScreenSide));
    if (const DWORD missing = images::LastDibBytesMissing())
        err << "peltrano-render: warning: '" << path << "' ends " << missing
            << " bytes early; the missing pixel bytes are drawn as zeros\n";
    return {};
}

// The screen of --size, or the smallest that holds the picture before and the bitmap placed;
// a metafile takes the program's client area.
RenderResult screenSize(const RenderOptions& o, const Picture& from, const Picture& to, ScreenSize& size)
{
    if (o.size) {
        size = *o.size;
        return {};
    }
    const ScreenSize client = programClientArea();
    const int width = to.dib() ? std::max(from.width(), o.x + to.width()) : client.width;
    const int height = to.dib() ? std::max(from.height(), o.y + to.height()) : client.height;
    if (width < 1 || height < 1 || width > kMaxScreenSide || height > kMaxScreenSide)
        return failure(kExitBadArguments, "the pictures need a " + describe(width, height) + " screen; give --size");
    size = ScreenSize{width, height};
    return {};
}

// From this many picture files on, a folder output warns before it writes them.
constexpr long kManyFrameFiles = 1000;

// The frame steps of one run of `play`, drawn and not recorded.
long countSteps(const std::function<void()>& play)
{
    struct StepCounter : engine::FrameObserver {
        long steps = 0;
        void onFrame(HDC, int) override { ++steps; }
    } counter;
    engine::SetFrameObserver(&counter);
    play();
    engine::SetFrameObserver(nullptr);
    return counter.steps;
}

// --duration: the transitions of the run last this long, their grains chosen by the engine
// for the screen and their steps paced on its clock; the engine's setting is put back after.
class TransitionTime {
public:
    explicit TransitionTime(int durationMs) { engine::SetTransitionTime(durationMs > 0 ? DWORD(durationMs) : 0); }
    ~TransitionTime() { engine::SetTransitionTime(0); }
    TransitionTime(const TransitionTime&) = delete;
    TransitionTime& operator=(const TransitionTime&) = delete;
};

void paintScreenBefore(RenderSession& session, const RenderOptions& o, const Picture& from, ScreenSize size)
{
    const HBRUSH brush = CreateSolidBrush(o.fromColor);
    const RECT all{0, 0, size.width, size.height};
    FillRect(session.dc(), &all, brush);
    DeleteObject(brush);
    if (from.dib())
        show::DrawDibWithTransition(session.dc(), 0, 0, SRCCOPY, images::MakeDibBlockPalette(from.dib()), 0,
            from.dib(), 0, -1, -1, -1, FALSE, 0, 0);
}

} // namespace

RenderResult renderTransition(const RenderOptions& o, RenderIo& io, const RenderPass& pass)
{
    // The readers' messages are recorded, not shown.
    plt::user::useHeadlessBackend();
    const bool metafile = isMetafile(o.toPicture);
    // Photos are fitted to the screen and centred on the background, as a folder show shows
    // them; bitmaps keep their own size.
    const bool photos = (!o.fromPicture.empty() && images::IsPhotoFile(o.fromPicture.c_str()))
        || (!metafile && images::IsPhotoFile(o.toPicture.c_str()));
    Picture from;
    Picture to;
    ScreenSize size;
    if (photos)
        size = o.size.value_or(ScreenSize{kPhotoScreenWidth, kPhotoScreenHeight});
    const PhotoFitting fitting{size.width, size.height, o.show.fit, o.show.background};
    if (!o.fromPicture.empty())
        if (RenderResult r = load(from, o.fromPicture, io.err, fitting); !r.done())
            return r;
    if (!metafile)
        if (RenderResult r = load(to, o.toPicture, io.err, fitting); !r.done())
            return r;
    if (!photos)
        if (RenderResult r = screenSize(o, from, to, size); !r.done())
            return r;

    RenderResult result;
    auto session = RenderSession::open(o, size, io, result, pass);
    if (!session)
        return result;
    std::optional<MotionPath> motion;
    if (o.path) {
        motion.emplace(*o.path, metafile ? size.width : to.width(), metafile ? size.height : to.height());
        if (!motion->block())
            return failure(kExitNoOutput, "out of memory for the path");
    }
    paintScreenBefore(*session, o, from, size);
    if (!session->recorder().begin())
        return session->recorderFailure();

    MessageBoxLog messages;
    int loadError = 0;
    WORD drawn = 0;
    const int effect = o.randomEffects() ? demo::EffectPicker(o.show.effectChoices, o.seed.value_or(0)).next() : o.show.effect;
    const auto play = [&] {
        const HGLOBAL hMotion = motion ? motion->block() : 0;
        if (metafile) {
            loadError = demo::ShowMetafile(o.toPicture.c_str(), session->dc(), o.x, o.y, size.width, size.height,
                effect, o.grain, o.subGrain, o.delay, 0, o.transparent.has_value(), o.transparent.value_or(0), hMotion);
            drawn = loadError == 0;
            return;
        }
        // The picture's own palette, the screen's palette for the transition as in a slide show.
        const HPALETTE palette = images::MakeDibBlockPalette(to.dib());
        if (palette)
            drawn = demo::ShowMemoryPicture(session->dc(), o.x, o.y, to.dib(), palette, effect, o.grain, o.subGrain,
                o.delay, o.transparent.has_value(), o.transparent.value_or(0), hMotion);
    };
    const TransitionTime lasting(o.durationMs);
    if (o.outputKind == OutputKind::Folder && o.writePngs) {
        // A picture per step: an effect can have a hundred thousand steps, so the count is
        // told before the files are written.
        const long steps = countSteps(play);
        if (steps >= kManyFrameFiles)
            io.err << "peltrano-render: warning: writing about " << steps + 2 << " picture files into '" << o.out
                   << "'\n";
        paintScreenBefore(*session, o, from, size);
    }
    session->recorder().record(effect, o.show.holdMs, play);
    if (session->recorder().failed())
        return session->recorderFailure();
    if (loadError != 0 && loadError != images::IMGERR_NOMEMORY) {
        images::ShowLoadError(loadError, o.toPicture.c_str());
        const auto texts = messages.take();
        return failure(kExitUnreadablePicture, texts.empty() ? "cannot read '" + o.toPicture + "'" : texts.back());
    }
    if (!drawn || engine::GetTransStatus() == engine::TS_NOMEMORY)
        return failure(kExitNoOutput, "out of memory while drawing '" + o.toPicture + "'");
    session->progress().slideDone();
    return session->finish();
}

} // namespace render
