#include "render/ShowRender.h"

#include "demo/EffectChoice.h"
#include "demo/FolderShow.h"
#include "demo/MainWindow.h"
#include "demo/SlideList.h"
#include "demo/SlideShow.h"
#include "demo/UnreadablePictures.h"
#include "engine/TransStatus.h"
#include "images/DibFile.h"
#include "render/MessageBoxLog.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace render {

namespace {

// The slide list lives in the demo's globals; this puts them back as a run found them.
class SlideListLease {
public:
    ~SlideListLease()
    {
        demo::FreeSlidePictures();
        demo::DeleteFilePalette();
        demo::EndFolderShow();
        demo::ForgetUnreadablePictures();
        demo::nLastSlide = -1;
        demo::nCurSlide = -1;
    }
};

} // namespace

RenderResult renderShow(const RenderOptions& o, RenderIo& io, const RenderPass& pass)
{
    const ScreenSize size = o.size.value_or(o.showIsFolder ? ScreenSize{kPhotoScreenWidth, kPhotoScreenHeight} : programClientArea());
    RenderResult result;
    auto session = RenderSession::open(o, size, io, result, pass);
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
    if (o.showIsFolder) {
        // A folder: its pictures as the folder-show options say, as pltdemo shows them.
        demo::PictureListing listing = demo::ListPictures(std::vector<std::string>{o.showFile}, o.show.recursive);
        if (!listing.error.empty())
            return failure(kExitBadArguments, listing.error);
        demo::FolderShowOptions shown = o.show;
        shown.effectChoices.clear(); // the effects at random are chosen below, repeatably for the seed
        demo::BeginFolderShow(std::move(listing.files), shown, o.seed.value_or(0));
    } else {
        demo::LoadSlideList(session->window());
        if (demo::nLastSlide < 0) {
            const auto texts = messages.take();
            return failure(kExitBadArguments, texts.empty() ? "'" + o.showFile + "' lists no slides" : texts.back());
        }
    }
    const int slides = demo::ShowLength();
    session->progress().setSlides(slides);
    if (!session->recorder().begin())
        return session->recorderFailure();

    // The effects at random are chosen here, repeatably for the seed.
    std::optional<demo::EffectPicker> picker;
    if (o.randomEffects())
        picker.emplace(o.show.effectChoices, o.seed.value_or(0));
    int skipped = 0;
    for (int slide = 0; slide < slides; ++slide) {
        demo::SelectShowSlide(slide);
        demo::SLIDEINFO& s = demo::SlideList[std::size_t(demo::nCurSlide)];
        if (picker)
            s.nEffect = std::int16_t(picker->next()); // the slide list is read anew by every run
        const int holdMs = o.showIsFolder ? o.show.holdMs : std::max<int>(s.nTimeInterval, 0);
        // A folder's picture that cannot be read is passed over: the screen stays as it was,
        // not held for the picture's time.
        session->recorder().recordIfShown(s.nEffect, [&]() -> std::optional<int> {
            demo::SetSlideTitle(session->window());
            demo::ShowSlide(session->window(), session->dc(), 0, 0);
            if (!demo::CurrentPictureFailure().empty())
                return std::nullopt;
            return holdMs;
        });
        if (session->recorder().failed())
            return session->recorderFailure();
        if (engine::GetTransStatus() == engine::TS_NOMEMORY)
            return failure(kExitNoOutput, "out of memory while showing '" + s.szName + "'");
        if (const auto texts = messages.take(); !texts.empty())
            return failure(kExitUnreadablePicture, texts.back());
        if (const std::string& why = demo::CurrentPictureFailure(); !why.empty()) {
            if (o.strict)
                return failure(kExitUnreadablePicture, why);
            io.err << "peltrano-render: warning: skipped '" << s.szName << "': " << why << '\n';
            ++skipped;
            session->progress().slideDone();
            continue;
        }
        // A bitmap read from its file at this showing: the file may have ended early.
        const bool readNow = s.nFileType != demo::FILETYPE_METAFILE && s.nFileType != demo::FILETYPE_DIB_IN_MEMORY;
        if (const DWORD missing = images::LastDibBytesMissing(); readNow && missing)
            io.err << "peltrano-render: warning: '" << s.szName << "' ends " << missing
                   << " bytes early; the missing pixel bytes are drawn as zeros\n";
        session->progress().slideDone();
    }
    if (skipped == slides)
        return failure(kExitUnreadablePicture, "none of the pictures in '" + o.showFile + "' could be read");
    if (skipped > 0)
        io.err << "peltrano-render: skipped " << skipped << " of " << slides << " pictures that could not be read\n";
    return session->finish();
}

} // namespace render
