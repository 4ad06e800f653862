#include "render/ShowRender.h"

#include "demo/MainWindow.h"
#include "demo/SlideList.h"
#include "demo/SlideShow.h"
#include "engine/TransStatus.h"
#include "render/MessageBoxLog.h"

#include <algorithm>
#include <filesystem>

namespace render {

namespace {

// The slide list lives in the demo's globals; this puts them back as a run found them.
class SlideListLease {
public:
    ~SlideListLease()
    {
        demo::FreeSlidePictures();
        demo::DeleteFilePalette();
        demo::nLastSlide = -1;
        demo::nCurSlide = -1;
    }
};

} // namespace

RenderResult renderShow(const RenderOptions& o, RenderIo& io)
{
    const plt::gdi::DisplayConfig environment = plt::gdi::DisplayConfig::fromEnvironment();
    const ScreenSize size = o.size.value_or(ScreenSize{environment.width, environment.height});
    RenderResult result;
    auto session = RenderSession::open(o, size, io, result);
    if (!session)
        return result;

    // The slide show finds the pictures of relative names next to the settings file, as the
    // demo program finds them next to itself, where its settings file is.
    std::error_code ec;
    const std::filesystem::path ini = std::filesystem::absolute(o.showFile, ec);
    demo::ProgramState& program = demo::program();
    program.szIniFile = ini.string();
    program.programDirectory = ini.parent_path().string() + "/";

    MessageBoxLog messages;
    SlideListLease lease;
    demo::LoadSlideList(session->window());
    if (demo::nLastSlide < 0) {
        const auto texts = messages.take();
        return failure(kExitBadArguments, texts.empty() ? "'" + o.showFile + "' lists no slides" : texts.back());
    }
    session->progress().setSlides(demo::nLastSlide + 1);
    if (!session->recorder().begin())
        return session->recorderFailure();

    for (int slide = 0; slide <= demo::nLastSlide; ++slide) {
        demo::nCurSlide = slide;
        const demo::SLIDEINFO& s = demo::SlideList[std::size_t(slide)];
        session->recorder().record(s.nEffect, std::max<int>(s.nTimeInterval, 0), [&] {
            demo::SetSlideTitle(session->window());
            demo::ShowSlide(session->window(), session->dc(), 0, 0);
        });
        if (session->recorder().failed())
            return session->recorderFailure();
        if (engine::GetTransStatus() == engine::TS_NOMEMORY)
            return failure(kExitNoOutput, "out of memory while showing '" + s.szName + "'");
        if (const auto texts = messages.take(); !texts.empty())
            return failure(kExitUnreadablePicture, texts.back());
        session->progress().slideDone();
    }
    return session->finish();
}

} // namespace render
