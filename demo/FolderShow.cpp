#include "demo/FolderShow.h"

#include "demo/SlideList.h"
#include "engine/EffectCatalogue.h"
#include "engine/Random.h"
#include "images/FileExtension.h"
#include "images/ShowMessage.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace demo {

namespace {

// The effects a folder show takes in turn: the crossfade first, then the others from 1 (0 is
// the plain copy) in the order of their numbers.
constexpr int kFolderEffects = engine::kEffectCount - 1;
int FolderEffect(int index)
{
    return index == 0 ? engine::kCrossfade : index < engine::kCrossfade ? index : index + 1;
}

struct FolderShowState {
    bool active = false;
    std::vector<std::string> files;
    EffectOrder order = EffectOrder::InTurn;
    int position = 0;
};

FolderShowState& state()
{
    static FolderShowState s;
    return s;
}

int Wrap(int position, int length) { return length > 0 ? ((position % length) + length) % length : 0; }

// The one slide of the folder show: the picture at `position`.
void PutFolderSlide(int position)
{
    FolderShowState& s = state();
    s.position = position;
    SLIDEINFO slide;
    slide.szName = s.files[std::size_t(position)];
    slide.nEffect = std::int16_t(
        FolderEffect(s.order == EffectOrder::Random ? engine::RandomBelow(kFolderEffects) : position % kFolderEffects));
    slide.nGrain = slide.nSubGrain = slide.nDelay = -1; // the effect's own pace
    slide.nSizeOption = SIZE_STRETCHED;                 // fitted to the window
    slide.nTimeInterval = kFolderSlideMs;
    slide.nFileType = FILETYPE_DIB_FROM_FILE;
    SlideList[0] = slide;
    if (hSlideDib[0]) {
        GlobalFree(hSlideDib[0]);
        hSlideDib[0] = 0;
    }
    nLastSlide = 0;
    nCurSlide = 0;
    szFileBuf = slide.szName;
    CheckSlideFile(0); // a metafile by its name
}

} // namespace

bool IsPictureFileName(std::string_view name)
{
    static constexpr std::string_view kExtensions[] = {".BMP", ".DIB", ".JPG", ".JPEG", ".JPE", ".PNG", ".WEBP", ".WMF", ".CLP"};
    return std::any_of(std::begin(kExtensions), std::end(kExtensions),
        [&](std::string_view e) { return images::HasExtension(name, e); });
}

PictureListing ListPictures(std::span<const std::string> paths)
{
    namespace fs = std::filesystem;
    PictureListing listing;
    for (const std::string& path : paths) {
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        if (fs::is_directory(status)) {
            std::vector<std::string> pictures;
            for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
                if (it->is_regular_file(ec) && IsPictureFileName(it->path().filename().string()))
                    pictures.push_back(it->path().string());
            std::sort(pictures.begin(), pictures.end(),
                [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
            listing.files.insert(listing.files.end(), pictures.begin(), pictures.end());
        } else if (fs::exists(status)) {
            listing.files.push_back(path);
        } else {
            listing.files.clear();
            listing.error = "File Not Found! '" + path + "'";
            return listing;
        }
    }
    if (listing.files.empty())
        listing.error = paths.size() == 1 ? "No pictures found in '" + paths[0] + "'" : "No pictures found in the folders given";
    return listing;
}

void BeginFolderShow(std::vector<std::string> files, EffectOrder order)
{
    FolderShowState& s = state();
    s.files = std::move(files);
    s.order = order;
    s.active = !s.files.empty();
    if (s.active)
        PutFolderSlide(0);
}

bool BeginShowOfPaths(std::span<const std::string> paths, EffectOrder order, std::ostream& err)
{
    if (paths.empty())
        return true;
    PictureListing listing = ListPictures(paths);
    if (!listing.error.empty()) {
        err << "pltdemo: " << listing.error << '\n';
        images::ShowMessage("%ls", listing.error.c_str());
        return false;
    }
    BeginFolderShow(std::move(listing.files), order);
    return true;
}

void EndFolderShow() { state() = FolderShowState{}; }

bool FolderShowActive() { return state().active; }

int ShowLength() { return FolderShowActive() ? int(state().files.size()) : nLastSlide + 1; }

void SelectShowSlide(int position)
{
    if (FolderShowActive())
        PutFolderSlide(Wrap(position, ShowLength()));
    else if (nLastSlide >= 0)
        nCurSlide = Wrap(position, ShowLength());
}

void StepSlide(int step)
{
    SelectShowSlide((FolderShowActive() ? state().position : nCurSlide) + step);
}

} // namespace demo
