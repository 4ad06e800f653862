#include "tools/sample-pictures/ShowProfile.h"

#include "platform/kernel/Kernel.h"
#include "platform/kernel/ProfileBatch.h"

#include <cstddef>
#include <string>
#include <utility>

namespace samples {

namespace {

constexpr const char* kListSection = "Last Information";

// Sets keys of one section of the settings file, numbers as "%i".
class SectionWriter {
public:
    SectionWriter(std::string section, std::string file) : section_(std::move(section)), file_(std::move(file)) {}

    bool put(const char* key, const char* value) const
    {
        return WritePrivateProfileString(section_.c_str(), key, value, file_.c_str()) != FALSE;
    }
    bool put(const char* key, int value) const
    {
        char text[16];
        wsprintf(text, "%i", value);
        return put(key, text);
    }

private:
    std::string section_;
    std::string file_;
};

bool writeSlide(int index, const SlideSettings& s, const std::string& file)
{
    char section[16];
    wsprintf(section, "SLIDE%i", index);
    const SectionWriter w(section, file);
    const MotionPath p = s.path.value_or(MotionPath{});
    // TCOLOR is the COLORREF's bits read as a signed 32-bit number.
    return w.put("NAME", s.name.c_str()) && w.put("EFFECT", s.effect) && w.put("GRAIN", s.grain)
        && w.put("SUBGRAIN", s.subGrain) && w.put("DELAY", s.delay) && w.put("TRANSPARENT", s.transparent ? 1 : 0)
        && w.put("TCOLOR", int(LONG(s.transparentColor))) && w.put("PALETTEOPTION", int(s.palette))
        && w.put("X", s.x) && w.put("Y", s.y) && w.put("SIZEOPTION", int(s.size)) && w.put("FILETYPE", int(s.file))
        && w.put("TIMEINTERVAL", s.timeInterval) && w.put("USEPATH", s.path ? 1 : 0) && w.put("BEZ0X", p.start.x)
        && w.put("BEZ0Y", p.start.y) && w.put("BEZ1X", p.pass1.x) && w.put("BEZ1Y", p.pass1.y)
        && w.put("BEZ2X", p.pass2.x) && w.put("BEZ2Y", p.pass2.y) && w.put("BEZ3X", p.end.x) && w.put("BEZ3Y", p.end.y)
        && w.put("STARTWIDTH", p.startSize.cx) && w.put("STARTHEIGHT", p.startSize.cy)
        && w.put("ENDWIDTH", p.endSize.cx) && w.put("ENDHEIGHT", p.endSize.cy);
}

} // namespace

bool WriteShowProfile(const std::string& iniPath, std::span<const SlideSettings> slides)
{
    if (slides.empty())
        return false;
    plt::kernel::ProfileBatch batch(iniPath); // one write of the file for the whole list
    if (!SectionWriter(kListSection, iniPath).put("NUMFILES", int(slides.size()) - 1))
        return false;
    for (std::size_t i = 0; i < slides.size(); ++i)
        if (!writeSlide(int(i), slides[i], iniPath))
            return false;
    return batch.commit();
}

} // namespace samples
