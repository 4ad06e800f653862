// icon-writer OUTDIR NAME SIZE...: draws the program's icon (PELTRANOICO of pltdemo's
// resources) at each size, as OUTDIR/SIZExSIZE/apps/NAME.png, the layout of an icon theme.
#include "render/PngEncoder.h"
#include "resources/pltdemo/PltdemoResources.h"
#include "tools/icon-writer/IconScaling.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// The largest icon the themes hold.
constexpr int kMaxSize = 1024;

// The whole argument has to be a number: from_chars stops at the first character that is no digit,
// so "48px" leaves `end` short of the text's end and is refused. A number too large for int comes
// back as an error.
std::optional<int> sizeOf(std::string_view text)
{
    int size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (error != std::errc() || end != text.data() + text.size() || size < 1 || size > kMaxSize)
        return std::nullopt;
    return size;
}

// The result points into `table`, so the table must outlive it; nullptr when no icon has that
// name.
const plt::user::IconImage* programIcon(const plt::user::ResourceTable& table)
{
    for (const auto& icon : table.icons)
        if (icon.id == plt::user::ResourceId("PELTRANOICO"))
            return &icon.value;
    return nullptr;
}

} // namespace

// Exit code 2 stands for bad arguments, 1 for an unusable icon or a failed write. Sizes are
// checked and written one by one, so "16 0" leaves the 16 pixel icon behind before it ends with 2.
int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: icon-writer OUTDIR NAME SIZE...\n";
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    const std::string name = argv[2];
    const plt::user::ResourceTable table = resources::pltdemoResources();
    const plt::user::IconImage* icon = programIcon(table);
    if (!icon) {
        std::cerr << "icon-writer: the resources hold no PELTRANOICO\n";
        return 1;
    }
    render::PngEncoder encoder;
    for (int i = 3; i < argc; ++i) {
        const std::optional<int> given = sizeOf(argv[i]);
        if (!given) {
            std::cerr << "icon-writer: size '" << argv[i] << "': expected a number of pixels from 1 to " << kMaxSize << '\n';
            return 2;
        }
        const int size = *given;
        const std::optional<std::vector<std::uint8_t>> pixels = icon_writer::scaledIcon(*icon, size);
        // The size is already known to be positive, so a refusal can only come from the icon.
        if (!pixels) {
            std::cerr << "icon-writer: PELTRANOICO has transparent pixels or none\n";
            return 1;
        }
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        // The ending is added to the text, so a name with a dot stays whole: "a.b" becomes
        // "a.b.png".
        const std::filesystem::path path = outDir / folder / "apps" / (name + ".png");
        std::error_code error;
        // Folders that already exist are no error, so a repeated run works.
        std::filesystem::create_directories(path.parent_path(), error);
        if (error || !encoder.writeFile({size, size, *pixels}, path)) {
            std::cerr << "icon-writer: cannot write " << path.string() << '\n';
            return 1;
        }
    }
    return 0;
}
