#include "demo/FolderShow.h"

#include "demo/NaturalOrder.h"
#include "demo/SlideList.h"
#include "engine/EffectCatalogue.h"
#include "engine/Random.h"
#include "images/FileExtension.h"
#include "images/ShowMessage.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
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

// A number in 0..n-1 from the engine's seeded generator, whose RandomBelow(n) may give n.
int AnyBelow(int n) { return int(std::int64_t(engine::RandomBelow(32766)) * n / 32767); }

struct FolderShowState {
    bool active = false;
    std::vector<std::string> files;
    FolderShowOptions options;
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
    const FolderShowOptions& o = s.options;
    s.position = position;
    SLIDEINFO slide;
    slide.szName = s.files[std::size_t(position)];
    if (o.effect >= 0)
        slide.nEffect = std::int16_t(o.effect);
    else if (o.randomEffects())
        slide.nEffect = std::int16_t(o.effectChoices[std::size_t(AnyBelow(int(o.effectChoices.size())))]);
    else
        slide.nEffect = std::int16_t(FolderEffect(position % kFolderEffects));
    slide.nGrain = slide.nSubGrain = slide.nDelay = -1; // the effect's own pace
    // The transition request of every picture of the show is built from this slide.
    slide.dwDuration = DWORD(std::max(o.transitionMs, 0)); // 0: the effect's own pace
    slide.nSizeOption = SIZE_STRETCHED; // fitted to the window, as o.fit and o.background say
    // The show's timer takes SlideStandMs(), the whole hold; the slide's own 16-bit interval
    // only holds as much of it as fits.
    slide.nTimeInterval = std::int16_t(std::min(o.holdMs, 32767));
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

namespace {

// A folder's pictures (and with `recursive` its sub-folders'), in natural order of their
// paths inside the folder.
std::vector<std::string> FolderPictures(const std::filesystem::path& folder, bool recursive)
{
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, std::string>> pictures; // (path inside the folder, path)
    std::error_code ec;
    auto take = [&](const fs::directory_entry& entry) {
        std::error_code typeError;
        if (entry.is_regular_file(typeError) && IsPictureFileName(entry.path().filename().string()))
            pictures.emplace_back(entry.path().lexically_relative(folder).generic_string(), entry.path().string());
    };
    if (recursive) {
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec))
            take(*it);
    } else {
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            take(*it);
    }
    std::sort(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) { return naturalLess(a.first, b.first); });
    std::vector<std::string> paths;
    for (auto& picture : pictures)
        paths.push_back(std::move(picture.second));
    return paths;
}

} // namespace

PictureListing ListPictures(std::span<const std::string> paths, bool recursive)
{
    namespace fs = std::filesystem;
    PictureListing listing;
    for (const std::string& path : paths) {
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        if (fs::is_directory(status)) {
            const std::vector<std::string> pictures = FolderPictures(path, recursive);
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

void BeginFolderShow(std::vector<std::string> files, const FolderShowOptions& options, std::uint32_t seed)
{
    FolderShowState& s = state();
    s.files = std::move(files);
    s.options = options;
    if (options.shuffle) {
        // Fisher-Yates with the generator's own numbers: the same seed gives the same order
        // with every standard library.
        std::mt19937 random(seed);
        for (std::size_t i = s.files.size(); i > 1; --i)
            std::swap(s.files[i - 1], s.files[random() % i]);
    }
    s.active = !s.files.empty();
    if (s.active)
        PutFolderSlide(0);
}

bool BeginShowOfPaths(std::span<const std::string> paths, const FolderShowOptions& options, std::ostream& err)
{
    if (paths.empty())
        return true;
    PictureListing listing = ListPictures(paths, options.recursive);
    if (!listing.error.empty()) {
        err << "pltdemo: " << listing.error << '\n';
        images::ShowMessage("%ls", listing.error.c_str());
        return false;
    }
    BeginFolderShow(std::move(listing.files), options, std::random_device()());
    return true;
}

void EndFolderShow() { state() = FolderShowState{}; }

bool FolderShowActive() { return state().active; }

const FolderShowOptions* ActiveFolderShowOptions() { return FolderShowActive() ? &state().options : nullptr; }

bool FolderShowPlayedThrough()
{
    const FolderShowState& s = state();
    return s.active && s.options.once && s.position + 1 == int(s.files.size());
}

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

UINT SlideStandMs()
{
    if (const FolderShowOptions* options = ActiveFolderShowOptions())
        return UINT(options->holdMs);
    // The interval is an unsigned 16-bit number of ms (the options dialog takes 0..65535).
    return nCurSlide >= 0 ? UINT(std::uint16_t(SlideList[std::size_t(nCurSlide)].nTimeInterval)) : 0;
}

} // namespace demo
