// The show the build puts next to the program: the sample pictures, the intro's pictures,
// the sample metafiles and the settings file whose slide list shows them.
#pragma once

#include "tools/sample-pictures/Pictures.h"

#include <span>
#include <string>
#include <vector>

namespace samples {

// How a picture is stored in its file.
struct DibFormat {
    WORD bitCount;
    DWORD compression = BI_RGB;
    bool topDown = false;
};

struct SamplePicture {
    const char* name;
    int width;
    int height;
    DibFormat format;
    Painter paint;
};

// Every bitmap file of the show, slides and intro pictures.
std::span<const SamplePicture> SamplePictures();

constexpr const char* kShowProfileName = "PELTRANO.INI";

// Writes every file of the show into `directory` (which must exist), replacing files of the
// same names; the settings file is written last and only when every picture it lists was.
// The pictures are painted on the current display, which must be a true-colour one.
// Returns the names of the files that could not be written: empty on success.
std::vector<std::string> WriteSampleShow(const std::string& directory);

} // namespace samples
