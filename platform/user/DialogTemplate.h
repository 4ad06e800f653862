// A dialog template as the programs compile it in (the DIALOG resource): the dialog's style,
// place and size in dialog units, caption and font, and one record per control. Positions
// and sizes are dialog units of the template's font (see DialogUnits.h).
#pragma once

#include "platform/Win16Types.h"

#include <string>
#include <vector>

namespace plt::user {

// A control of a DIALOG resource (CONTROL statement).
struct DialogItemTemplate {
    std::string className; // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX" or a registered class
    std::string text;      // for an SS_ICON static: the icon's resource name ("#n" for a number)
    WORD id = 0;
    DWORD style = 0;       // WS_CHILD and WS_VISIBLE are added when the dialog is made
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

// DIALOG resource.
struct DialogTemplate {
    DWORD style = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::string caption;
    std::string fontName; // with DS_SETFONT
    int pointSize = 0;    // with DS_SETFONT
    std::string className; // empty: the dialog class
    std::vector<DialogItemTemplate> items;
};

} // namespace plt::user
