// The options dialog (dialog 103): the slide list with one line per slide and a blank line
// behind them, and the settings of the current slide nCurSlide in the controls. The controls
// go into a slide when another line is selected and on "&Done", "&Test" and "Define Path";
// closing the dialog drops what was changed since the slide was selected. "&Add", "Delete"
// and "Load into Memory" change the list at once; the custom effect values are written to the
// settings file at once.
//
// The blank line stands for the place behind the last slide: while it is selected nCurSlide
// is nLastSlide + 1 and the controls show (and store into) the record there, if the list has
// room for one. The dialog never leaves nCurSlide behind the last slide when it ends.
#pragma once

#include "platform/Win16Types.h"
#include "platform/user/User.h"

namespace demo {

// How the dialog ended.
constexpr int OPTIONS_DONE = 0; // "&Done" or closed
constexpr int OPTIONS_TEST = 1; // show the current slide, then open the dialog again
constexpr int OPTIONS_DEFINE_PATH = 2; // edit the current slide's path, then open the dialog again

// Opens with the focus on the effect's combo box (so Enter means "&Done").
BOOL CALLBACK OptionsDlgProc(HWND hdlg, UINT message, WPARAM wParam, LPARAM lParam);

// index -1: fills the list with every slide and the blank line and selects nCurSlide; else
// inserts the line of slide `index`. Either way the list can scroll to its widest line.
void FillImageList(HWND hdlg, int index);
// Shows slide nCurSlide in the controls; nothing when there is no such record.
void ShowSlideSettings(HWND hdlg);
// Stores the controls into slide `index`; nothing when there is no such record.
void StoreSlideSettings(HWND hdlg, int index);
// The selected line, or nCurSlide when no line is selected.
int GetListIndex(HWND hdlg);

} // namespace demo
