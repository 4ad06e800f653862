// Dialog units: a template's coordinates, in quarters of the dialog font's average
// character width (x) and eighths of its height (y). The platform's 8-point dialog fonts
// ("MS Sans Serif", "Helv") measure 6 x 13 pixels at 96 dots per inch; the system font, used
// by a template without DS_SETFONT, 8 x 16. Other point sizes scale from the 8-point font.
#pragma once

#include "platform/user/DialogTemplate.h"

namespace plt::user {

struct DialogBaseUnits {
    int x = 8;
    int y = 16;
};

DialogBaseUnits baseUnitsOf(const DialogTemplate& t);

// Rounded as the platform's MulDiv rounds.
int dluToPixelsX(int units, const DialogBaseUnits& base);
int dluToPixelsY(int units, const DialogBaseUnits& base);

} // namespace plt::user
