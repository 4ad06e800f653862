// Metafile pictures: standard and placeable .WMF files and clipboard (.CLP) files holding a
// metafile picture. One picture is loaded at a time; it is played so that it fills a given
// rectangle of a DC, with the palette selections of the picture replaced by copies of the
// system palette so that it is drawn in the colours the screen shows. Built into the
// engine's library (those copies come from engine/CanvasHelpers.h).
//
// Calling order: LoadMetafile; on one of the three success codes PlayMetafile into a DC and
// then ReleaseMetafile with that DC; on any other code ReleaseMetafile(0).
#pragma once

#include "platform/Win16Types.h"
#include "platform/metafile/Metafile.h"

#include <cstdint>

namespace images {

// Results of LoadMetafile beside the load errors of images/LoadError.h.
constexpr int WMF_BUSY = 0x9DA0;       // a metafile is still loaded; nothing was done
constexpr int WMF_STANDARD = 0x9DA3;
constexpr int WMF_PLACEABLE = 0x9DA4;
constexpr int WMF_CLIPBOARD = 0x9DA5;

#pragma pack(push, 1)
// The 22-byte header in front of a placeable metafile.
struct APMFILEHEADER {
    DWORD key; // 0x9AC6CDD7
    WORD hmf;
    std::int16_t left, top, right, bottom;
    WORD inch;
    DWORD reserved;
    WORD checksum;
};
#pragma pack(pop)
static_assert(sizeof(APMFILEHEADER) == 22);

constexpr DWORD PLACEABLE_KEY = 0x9AC6CDD7;
constexpr WORD CLIPBOARD_FILE_ID = 0xC350;
constexpr WORD CF_METAFILEPICT = 3;

// The loader's state. nMetaKind is the result of the last load that got as far as opening
// a file; nSavedDC what PlayMetafile's SaveDC returned (0: nothing to restore).
extern HMETAFILE hMetaFile;
extern int nMetaKind;
extern int nSavedDC;
extern METAFILEPICT mfp;
extern METAHEADER mh;
extern APMFILEHEADER apm;
// The system-palette copy a play selected in place of the picture's palette, or 0. The
// caller clears it before a play and owns (deletes) what it holds afterwards.
extern HPALETTE hMetaPalette;

// WMF_BUSY, WMF_STANDARD, WMF_PLACEABLE, WMF_CLIPBOARD, or IMGERR_READERROR,
// IMGERR_NOMEMORY, IMGERR_BADMETAFILE. The extension (".WMF" or ".CLP", any case) decides
// how the file is read.
int LoadMetafile(const char* path);
// The metafile after the 22-byte header, mtSize words long; a file that holds fewer (writers
// that count the placeable header in mtSize) loads what it holds when its records reach the
// end record, and is a read error otherwise.
int ReadPlaceableMetafile(HFILE hFile);
// `offset` and `length` are the data offset and data length of the clipboard file's
// metafile-picture entry.
int ReadClipboardMetafile(HFILE hFile, DWORD offset, DWORD length);

// Plays the loaded picture into (x0, y0)-(x1, y1), corners inclusive; EnumMetaFile's result,
// or 0 when nothing is loaded. The DC's state is saved first; ReleaseMetafile restores it.
BOOL PlayMetafile(HDC hdc, int x0, int y0, int x1, int y1);
int MetaRecordProc(HDC hdc, HANDLETABLE* lpHTable, METARECORD* lpMR, int nObj, LPARAM lParam);
// Restores `hdc` (when not 0) and frees the loaded metafile.
void ReleaseMetafile(HDC hdc);

} // namespace images
