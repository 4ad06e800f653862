#include "render/RenderSession.h"

#include "demo/MainWindow.h"
#include "engine/Pacing.h"
#include "images/DibPalette.h"
#include "render/Outputs.h"

#include <algorithm>

namespace render {

ScreenSize programClientArea()
{
    const plt::gdi::DisplayConfig screen = plt::gdi::DisplayConfig::fromEnvironment();
    const SIZE client = demo::MainWindowClientSize(screen.width, screen.height);
    return ScreenSize{std::max(1, client.cx), std::max(1, client.cy)};
}

RenderSession::RenderSession(const RenderIo& io, bool progressBar)
    : progress_(io.progress ? *io.progress : io.err, progressBar, io.stage)
{
}

std::unique_ptr<RenderSession> RenderSession::open(const RenderOptions& options, ScreenSize size, RenderIo& io,
    RenderResult& result, const RenderPass& pass)
{
    plt::gdi::DisplayConfig config = plt::gdi::DisplayConfig::fromEnvironment();
    if (options.display)
        config.kind = *options.display;
    config.width = size.width;
    config.height = size.height;

    std::unique_ptr<RenderSession> session(new RenderSession(io, io.progressBar && (options.isShow() || options.isVideo())));
    session->screen_ = RenderScreen::open(config);
    if (!io.sink)
        session->sink_ = makeSink(options, pass);
    FrameSink& sink = io.sink ? *io.sink : *session->sink_;
    if (session->screen_ && session->capture_.open(session->dc(), size.width, size.height))
        session->recorder_ = std::make_unique<FrameRecorder>(session->capture_, sink, session->progress_);
    if (!session->recorder_ || !session->recorder_->open()) {
        result = failure(kExitNoOutput, "out of memory for a " + std::to_string(size.width) + "x" + std::to_string(size.height) + " screen");
        return nullptr;
    }
    // The delays are recorded, not waited for.
    engine::SetPacingMode(engine::PACING_NONE, session->window());
    return session;
}

RenderSession::~RenderSession()
{
    progress_.close();
    images::DeletePicturePalette();
}

RenderResult RenderSession::finish()
{
    recorder_->end();
    return recorderFailure();
}

RenderResult RenderSession::recorderFailure() const
{
    return recorder_->failed() ? failure(kExitNoOutput, recorder_->error()) : RenderResult{};
}

} // namespace render
