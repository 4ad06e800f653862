// The installer's main sequence and its shared state: the source and destination
// directories, the message boxes, the directory tree and the copying of the files.
#pragma once

#include "platform/Win16Types.h"
#include "platform/kernel/Format.h"

#include <array>
#include <span>
#include <string>

namespace setup {

// Caption of every message box.
inline constexpr const char* SZAPPNAME = "Setup";

// The directory the files are copied from: at start the installer's own directory with a
// trailing separator; the insert-disk dialog changes it. Any length.
extern std::string SZSRCDIR;
// The destination directory the user chose, as a full path. Any length.
extern std::string SZDSTDIR;
// The installer's instance.
extern HINSTANCE hSetupInstance;

// Runs the installer: a second instance ends at once; the source directory is the
// installer's own; then RUNSETUP. Returns 0.
int WINMAIN(HINSTANCE hInstance, HINSTANCE hPrevInstance, char* lpCmdLine, int nCmdShow);
// The installation from SZSRCDIR on: the meter library, the information file, the
// destination, the directory tree, the copy, the program group and the final message.
// Returns 0.
int RUNSETUP(HINSTANCE hInstance);

// Loads string resource nId, formats it with the arguments into a 200-byte buffer and shows
// it in a message box; the box's result.
int MsgBoxArgs(HINSTANCE hInstance, HWND hwndOwner, UINT nId, const char* lpCaption, UINT wType,
               std::span<const plt::kernel::FormatArg> args);

template <class... Args>
int MsgBox(HINSTANCE hInstance, HWND hwndOwner, UINT nId, const char* lpCaption, UINT wType,
           const Args&... args)
{
    const std::array<plt::kernel::FormatArg, sizeof...(Args)> list{plt::kernel::FormatArg(args)...};
    return MsgBoxArgs(hInstance, hwndOwner, nId, lpCaption, wType, list);
}

// Makes the destination directory and every directory of the information file, one level
// each, under the progress dialog hDlg. 1 when every directory exists; 0 on failure (the
// user was told) or when the user cancelled.
int CREATEDSTDIRTREE(HWND hDlg);

// Copies every listed file from the disks to the destination under the progress dialog hDlg.
// 1 when the list was worked through, 0 when the user cancelled.
int COPYALLFILES(HWND hDlg);

// Results of COPYFILE.
constexpr int COPY_DONE = 0;
constexpr int COPY_NOMEMORY = 1;
constexpr int COPY_NOSOURCE = 2;
constexpr int COPY_NODEST = 3;

// Copies one file, keeping its date and time; one of the results above.
int COPYFILE(const char* lpSource, const char* lpDest);

} // namespace setup
