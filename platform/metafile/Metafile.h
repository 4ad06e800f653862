// The metafile calls, with the platform's names, records, function numbers and return
// conventions. A metafile is a header followed by records of 16-bit words; playing it makes
// the drawing calls the records name on a DC.
//
// Rules of playback:
// - the end record (function 0) ends the playback with TRUE; a record whose size is below
//   3 words or reaches past the data, and data that ends before the end record, end it
//   with FALSE: the picture is drawn as far as it is sound;
// - a record whose parameters do not hold what its function needs (a point count larger
//   than the record, an object index outside the table, a DIB whose header lies), an
//   unknown function and an escape are skipped;
// - records create objects into the first free slot of the handle table, and a creation
//   record that makes no object (refused, unreadable, or of a kind the player does not
//   make) fills its slot with an object that draws nothing; when the playback
//   ends, the DC's own pen, brush, font and palette are selected back and the objects left
//   in the table are deleted; saved states the records leave on the DC are dropped, and
//   their RestoreDC never reaches a state saved before the playback.
#pragma once

#include "platform/Win16Types.h"

#include <cstdint>

#pragma pack(push, 1)

// METAHEADER: the 18 bytes in front of the records. mtSize and mtMaxRecord count words;
// mtNoObjects is the number of slots of the handle table the records need.
struct METAHEADER {
    WORD mtType;       // 1 memory, 2 disk
    WORD mtHeaderSize; // 9 (words)
    WORD mtVersion;    // 0x0100 or 0x0300
    DWORD mtSize;
    WORD mtNoObjects;
    DWORD mtMaxRecord;
    WORD mtNoParameters;
};
static_assert(sizeof(METAHEADER) == 18);

// METARECORD: one record; rdSize counts its words, these three included.
struct METARECORD {
    DWORD rdSize;
    WORD rdFunction;
    WORD rdParm[1];
};

// HANDLETABLE: the objects the records created, by the index the records name them with;
// 0 marks a free slot.
struct HANDLETABLE {
    HGDIOBJ objectHandle[1];
};

// METAFILEPICT: a metafile with its mapping mode and extents, as the clipboard holds it.
struct METAFILEPICT {
    std::int16_t mm;
    std::int16_t xExt;
    std::int16_t yExt;
    HMETAFILE hMF;
};
static_assert(sizeof(METAFILEPICT) == 8);

#pragma pack(pop)

// ---- record functions ------------------------------------------------------------------
// The low byte names the function; the high byte is a size hint that writers vary.
constexpr WORD META_EOF = 0x0000;
constexpr WORD META_SAVEDC = 0x001E;
constexpr WORD META_REALIZEPALETTE = 0x0035;
constexpr WORD META_SETPALENTRIES = 0x0037;
constexpr WORD META_CREATEPALETTE = 0x00F7;
constexpr WORD META_CREATEBRUSH = 0x00F8;
constexpr WORD META_SETBKMODE = 0x0102;
constexpr WORD META_SETMAPMODE = 0x0103;
constexpr WORD META_SETROP2 = 0x0104;
constexpr WORD META_SETRELABS = 0x0105;
constexpr WORD META_SETPOLYFILLMODE = 0x0106;
constexpr WORD META_SETSTRETCHBLTMODE = 0x0107;
constexpr WORD META_SETTEXTCHAREXTRA = 0x0108;
constexpr WORD META_RESTOREDC = 0x0127;
constexpr WORD META_INVERTREGION = 0x012A;
constexpr WORD META_PAINTREGION = 0x012B;
constexpr WORD META_SELECTCLIPREGION = 0x012C;
constexpr WORD META_SELECTOBJECT = 0x012D;
constexpr WORD META_SETTEXTALIGN = 0x012E;
constexpr WORD META_RESIZEPALETTE = 0x0139;
constexpr WORD META_DIBCREATEPATTERNBRUSH = 0x0142;
constexpr WORD META_DELETEOBJECT = 0x01F0;
constexpr WORD META_CREATEPATTERNBRUSH = 0x01F9;
constexpr WORD META_SETBKCOLOR = 0x0201;
constexpr WORD META_SETTEXTCOLOR = 0x0209;
constexpr WORD META_SETTEXTJUSTIFICATION = 0x020A;
constexpr WORD META_SETWINDOWORG = 0x020B;
constexpr WORD META_SETWINDOWEXT = 0x020C;
constexpr WORD META_SETVIEWPORTORG = 0x020D;
constexpr WORD META_SETVIEWPORTEXT = 0x020E;
constexpr WORD META_OFFSETWINDOWORG = 0x020F;
constexpr WORD META_OFFSETVIEWPORTORG = 0x0211;
constexpr WORD META_LINETO = 0x0213;
constexpr WORD META_MOVETO = 0x0214;
constexpr WORD META_OFFSETCLIPRGN = 0x0220;
constexpr WORD META_FILLREGION = 0x0228;
constexpr WORD META_SETMAPPERFLAGS = 0x0231;
constexpr WORD META_SELECTPALETTE = 0x0234;
constexpr WORD META_CREATEPENINDIRECT = 0x02FA;
constexpr WORD META_CREATEFONTINDIRECT = 0x02FB;
constexpr WORD META_CREATEBRUSHINDIRECT = 0x02FC;
constexpr WORD META_CREATEBITMAPINDIRECT = 0x02FD;
constexpr WORD META_POLYGON = 0x0324;
constexpr WORD META_POLYLINE = 0x0325;
constexpr WORD META_SCALEWINDOWEXT = 0x0410;
constexpr WORD META_SCALEVIEWPORTEXT = 0x0412;
constexpr WORD META_EXCLUDECLIPRECT = 0x0415;
constexpr WORD META_INTERSECTCLIPRECT = 0x0416;
constexpr WORD META_ELLIPSE = 0x0418;
constexpr WORD META_FLOODFILL = 0x0419;
constexpr WORD META_RECTANGLE = 0x041B;
constexpr WORD META_SETPIXEL = 0x041F;
constexpr WORD META_FRAMEREGION = 0x0429;
constexpr WORD META_ANIMATEPALETTE = 0x0436;
constexpr WORD META_TEXTOUT = 0x0521;
constexpr WORD META_POLYPOLYGON = 0x0538;
constexpr WORD META_EXTFLOODFILL = 0x0548;
constexpr WORD META_ROUNDRECT = 0x061C;
constexpr WORD META_PATBLT = 0x061D;
constexpr WORD META_ESCAPE = 0x0626;
constexpr WORD META_CREATEBITMAP = 0x06FE;
constexpr WORD META_CREATEREGION = 0x06FF;
constexpr WORD META_ARC = 0x0817;
constexpr WORD META_PIE = 0x081A;
constexpr WORD META_CHORD = 0x0830;
constexpr WORD META_BITBLT = 0x0922;
constexpr WORD META_DIBBITBLT = 0x0940;
constexpr WORD META_EXTTEXTOUT = 0x0A32;
constexpr WORD META_STRETCHBLT = 0x0B23;
constexpr WORD META_DIBSTRETCHBLT = 0x0B41;
constexpr WORD META_SETDIBTODEV = 0x0D33;
constexpr WORD META_STRETCHDIB = 0x0F43;

// ---- calls -----------------------------------------------------------------------------
// The enumeration callback: the DC, the handle table, the record, the table's slot count
// and the caller's value. Returning 0 stops the enumeration.
using MFENUMPROC = int (*)(HDC, HANDLETABLE*, METARECORD*, int, LPARAM);

// Reads a metafile file (a standard metafile: the header, then the records); 0 when the
// file cannot be read or holds no metafile.
HMETAFILE GetMetaFile(const char* fileName);
// Makes a metafile of the bytes in a global block. On success the metafile owns the block
// (the handle is no longer the caller's to use or free); on failure (0) the block stays the
// caller's, unchanged.
HMETAFILE SetMetaFileBits(HGLOBAL mem);
BOOL DeleteMetaFile(HMETAFILE mf);
BOOL PlayMetaFile(HDC hdc, HMETAFILE mf);
// Plays one record with the caller's handle table of `nHandles` slots; the record is trusted
// to be as long as its rdSize says.
void PlayMetaFileRecord(HDC hdc, HANDLETABLE* table, METARECORD* record, UINT nHandles);
// Hands every record before the end record to `proc`, in file order, with the table the
// playback keeps; `proc` plays a record with PlayMetaFileRecord. FALSE when `proc` returns 0
// (the enumeration stops there) or the records are not sound.
BOOL EnumMetaFile(HDC hdc, HMETAFILE mf, MFENUMPROC proc, LPARAM data);
