#include "render/TransitionRender.h"

#include "engine/TransStatus.h"
#include "images/DibPalette.h"
#include "show/DrawDibWithTransition.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Backend.h"
#include "platform/user/User.h"
#include "render/MessageBoxLog.h"
#include "render/MotionPath.h"
#include "render/Picture.h"

#include <algorithm>
#include <optional>

namespace render {

namespace {

std::string describe(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

RenderResult load(Picture& picture, const std::string& path)
{
    MessageBoxLog messages;
    if (picture.load(path) != 0) {
        const auto texts = messages.take();
        return failure(kExitUnreadablePicture, texts.empty() ? "cannot read '" + path + "'" : texts.back());
    }
    if (picture.width() < 1 || picture.height() < 1 || picture.width() > kMaxScreenSide || picture.height() > kMaxScreenSide)
        return failure(kExitUnreadablePicture, "'" + path + "' is " + describe(picture.width(), picture.height())
                + ": a picture's sides must be 1 to " + std::to_string(kMaxScreenSide));
    return {};
}

// The screen of --size, or the smallest that holds the picture before and the one placed.
RenderResult screenSize(const RenderOptions& o, const Picture& from, const Picture& to, ScreenSize& size)
{
    if (o.size) {
        size = *o.size;
        return {};
    }
    const int width = std::max(from.width(), o.x + to.width());
    const int height = std::max(from.height(), o.y + to.height());
    if (width < 1 || height < 1 || width > kMaxScreenSide || height > kMaxScreenSide)
        return failure(kExitBadArguments, "the pictures need a " + describe(width, height) + " screen; give --size");
    size = ScreenSize{width, height};
    return {};
}

void paintScreenBefore(RenderSession& session, const RenderOptions& o, const Picture& from, ScreenSize size)
{
    const HBRUSH brush = CreateSolidBrush(o.fromColor);
    const RECT all{0, 0, size.width, size.height};
    FillRect(session.dc(), &all, brush);
    DeleteObject(brush);
    if (from.dib())
        show::DrawDibWithTransition(session.dc(), 0, 0, SRCCOPY, images::MakeDibBlockPalette(from.dib()), 0,
            from.dib(), 0, -1, -1, -1, FALSE, 0);
}

} // namespace

RenderResult renderTransition(const RenderOptions& o, RenderIo& io)
{
    // The readers' messages are recorded, not shown.
    plt::user::useHeadlessBackend();
    Picture from;
    Picture to;
    if (!o.fromPicture.empty())
        if (RenderResult r = load(from, o.fromPicture); !r.done())
            return r;
    if (RenderResult r = load(to, o.toPicture); !r.done())
        return r;
    ScreenSize size;
    if (RenderResult r = screenSize(o, from, to, size); !r.done())
        return r;

    RenderResult result;
    auto session = RenderSession::open(o, size, io, result);
    if (!session)
        return result;
    std::optional<MotionPath> motion;
    if (o.path) {
        motion.emplace(*o.path, to.width(), to.height());
        if (!motion->block())
            return failure(kExitNoOutput, "out of memory for the path");
    }
    paintScreenBefore(*session, o, from, size);
    if (!session->recorder().begin())
        return session->recorderFailure();

    WORD drawn = 0;
    session->recorder().record(o.effect, 0, [&] {
        const HPALETTE palette = images::MakeDibBlockPalette(to.dib());
        if (palette)
            drawn = show::DrawDibWithTransition(session->dc(), o.x, o.y, SRCCOPY, palette, motion ? motion->block() : 0, to.dib(),
                o.effect, o.grain, o.subGrain, o.delay, o.transparent.has_value(), o.transparent.value_or(0));
    });
    if (session->recorder().failed())
        return session->recorderFailure();
    if (!drawn || engine::GetTransStatus() == engine::TS_NOMEMORY)
        return failure(kExitNoOutput, "out of memory while drawing '" + o.toPicture + "'");
    session->progress().slideDone();
    return session->finish();
}

} // namespace render
