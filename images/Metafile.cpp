#include "images/Metafile.h"

#include "images/SystemPaletteCopy.h"
#include "images/DibFile.h"
#include "images/FileExtension.h"
#include "images/LoadError.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/metafile/RecordWalk.h"
#include "platform/user/User.h"

#include <cstdlib>
#include <cstring>
#include <span>

namespace images {

HMETAFILE hMetaFile = 0;
int nMetaKind = 0;
int nSavedDC = 0;
METAFILEPICT mfp{};
METAHEADER mh{};
APMFILEHEADER apm{};
HPALETTE hMetaPalette = 0;

namespace {

constexpr DWORD kClipboardEntryBytes = 89;
constexpr DWORD kMetafilePictBytes = 8;

// Reads exactly `count` bytes at `offset`; false on a seek or a short read.
bool ReadAt(HFILE hFile, LONG offset, void* buffer, DWORD count)
{
    return _llseek(hFile, offset, 0) == offset && ReadHuge(hFile, buffer, count) == count;
}

// Whether `count` bytes from `offset` lie inside the file. A length that a header claims is
// checked before memory is given for it, so a lying header cannot ask for gigabytes; the
// read that would follow would come back short all the same.
bool FileHolds(HFILE hFile, DWORD offset, DWORD count)
{
    const LONG size = FileLength(hFile);
    return size >= 0 && std::uint64_t(offset) + count <= std::uint64_t(size);
}

// A movable, zero-initialised block of `count` bytes read from `offset`, or the load error.
struct ReadBlock {
    HGLOBAL handle = 0;
    int error = 0;
};

ReadBlock ReadMetafileBlock(HFILE hFile, DWORD offset, DWORD count)
{
    if (!FileHolds(hFile, offset, count))
        return {0, IMGERR_READERROR};
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, count);
    if (!block)
        return {0, IMGERR_NOMEMORY};
    void* bytes = GlobalLock(block);
    if (!bytes) {
        GlobalFree(block);
        return {0, IMGERR_NOMEMORY};
    }
    if (!ReadAt(hFile, LONG(offset), bytes, count)) {
        GlobalUnlock(block);
        GlobalFree(block);
        return {0, IMGERR_READERROR};
    }
    GlobalUnlock(block);
    return {block, 0};
}

// Whether the metafile of `count` bytes in `block` holds every record up to its end record.
bool RecordsReachTheEnd(HGLOBAL block, DWORD count)
{
    auto* bytes = static_cast<std::uint8_t*>(GlobalLock(block));
    if (!bytes)
        return false;
    const std::span<std::uint8_t> records(bytes + sizeof(METAHEADER), count - sizeof(METAHEADER));
    const bool ended = plt::metafile::walkRecords(records, [](std::span<std::uint8_t>) { return true; })
        == plt::metafile::WalkEnd::Ended;
    GlobalUnlock(block);
    return ended;
}

// Hands the block to a new metafile; on refusal the block is freed and the result is 4.
int AdoptMetafileBlock(HGLOBAL block)
{
    hMetaFile = SetMetaFileBits(block);
    if (!hMetaFile) {
        GlobalFree(block);
        return IMGERR_BADMETAFILE;
    }
    return 0;
}

int LoadWmf(const char* path)
{
    OFSTRUCT ofs{};
    const HFILE hFile = OpenFile(path, &ofs, OF_READ);
    if (hFile == HFILE_ERROR)
        return IMGERR_BADMETAFILE;
    DWORD key = 0;
    if (ReadHuge(hFile, &key, 4) != 4) {
        _lclose(hFile);
        return IMGERR_READERROR;
    }
    if (key == PLACEABLE_KEY) {
        const int result = ReadPlaceableMetafile(hFile);
        _lclose(hFile);
        return result;
    }
    const bool whole = ReadAt(hFile, 0, &mh, sizeof mh);
    _lclose(hFile);
    if (!whole)
        return IMGERR_BADMETAFILE;
    hMetaFile = GetMetaFile(path);
    return hMetaFile ? WMF_STANDARD : IMGERR_BADMETAFILE;
}

int LoadClp(const char* path)
{
    OFSTRUCT ofs{};
    const HFILE hFile = OpenFile(path, &ofs, OF_READ);
    if (hFile == HFILE_ERROR)
        return IMGERR_READERROR;
    WORD head[2] = {};
    int result = IMGERR_BADMETAFILE;
    if (ReadHuge(hFile, head, sizeof head) == sizeof head && head[0] == CLIPBOARD_FILE_ID) {
        DWORD offset = 4;
        for (WORD i = 0; i < head[1]; ++i, offset += kClipboardEntryBytes) {
            std::uint8_t entry[kClipboardEntryBytes];
            if (!ReadAt(hFile, LONG(offset), entry, sizeof entry)) {
                result = IMGERR_READERROR;
                break;
            }
            WORD format = 0;
            DWORD length = 0, dataOffset = 0;
            std::memcpy(&format, entry, 2);
            std::memcpy(&length, entry + 2, 4);
            std::memcpy(&dataOffset, entry + 6, 4);
            if (format == CF_METAFILEPICT) {
                result = ReadClipboardMetafile(hFile, dataOffset, length);
                break;
            }
        }
    }
    _lclose(hFile);
    return result;
}

} // namespace

int LoadMetafile(const char* path)
{
    if (hMetaFile)
        return WMF_BUSY;
    int result;
    if (HasExtension(path, ".WMF"))
        result = LoadWmf(path);
    else if (HasExtension(path, ".CLP"))
        result = LoadClp(path);
    else
        return IMGERR_BADMETAFILE;
    nMetaKind = result;
    return result;
}

int ReadPlaceableMetafile(HFILE hFile)
{
    if (!ReadAt(hFile, 0, &apm, sizeof apm) || !ReadAt(hFile, sizeof apm, &mh, sizeof mh))
        return IMGERR_READERROR;
    std::uint64_t bytes = 2 * std::uint64_t(mh.mtSize);
    if (bytes < sizeof(METAHEADER))
        return IMGERR_BADMETAFILE;
    // A file shorter than its mtSize (many writers count the placeable header in it) is read
    // as far as it goes, and kept only when the records it holds reach the end record.
    const LONG length = FileLength(hFile);
    const std::uint64_t held = length > LONG(sizeof apm) ? std::uint64_t(length) - sizeof apm : 0;
    const bool cutShort = bytes > held;
    if (cutShort)
        bytes = held;
    if (bytes > 0xFFFFFFFFu)
        return IMGERR_READERROR;
    const ReadBlock block = ReadMetafileBlock(hFile, sizeof apm, DWORD(bytes));
    if (block.error)
        return block.error;
    if (cutShort && !RecordsReachTheEnd(block.handle, DWORD(bytes))) {
        GlobalFree(block.handle);
        return IMGERR_READERROR;
    }
    const int adopted = AdoptMetafileBlock(block.handle);
    return adopted ? adopted : WMF_PLACEABLE;
}

int ReadClipboardMetafile(HFILE hFile, DWORD offset, DWORD length)
{
    // Too short to hold the picture's header and a metafile header: not a metafile picture.
    if (length < kMetafilePictBytes + sizeof(METAHEADER))
        return IMGERR_BADMETAFILE;
    const DWORD metafileAt = offset + kMetafilePictBytes;
    if (metafileAt < offset)
        return IMGERR_READERROR;
    const ReadBlock block = ReadMetafileBlock(hFile, metafileAt, length - kMetafilePictBytes);
    if (block.error)
        return block.error;
    if (!ReadAt(hFile, LONG(metafileAt), &mh, sizeof mh)) {
        GlobalFree(block.handle);
        return IMGERR_READERROR;
    }
    if (const int adopted = AdoptMetafileBlock(block.handle))
        return adopted;
    if (!ReadAt(hFile, LONG(offset), &mfp, sizeof mfp)) {
        DeleteMetaFile(hMetaFile);
        hMetaFile = 0;
        return IMGERR_READERROR;
    }
    mfp.hMF = hMetaFile;
    return WMF_CLIPBOARD;
}

BOOL PlayMetafile(HDC hdc, int x0, int y0, int x1, int y1)
{
    if (!hMetaFile)
        return 0;
    nSavedDC = SaveDC(hdc);
    switch (nMetaKind) {
    case WMF_PLACEABLE:
        SetMapMode(hdc, MM_ANISOTROPIC);
        SetWindowOrg(hdc, apm.left, apm.top);
        // Sums of the absolute values, not differences: a box that does not start at the
        // origin is scaled as if it did.
        SetWindowExt(hdc, std::abs(apm.right) + std::abs(apm.left), std::abs(apm.bottom) + std::abs(apm.top));
        SetViewportOrg(hdc, x0, y0);
        SetViewportExt(hdc, x1 - x0 + 1, y1 - y0 + 1);
        break;
    case WMF_CLIPBOARD:
        IntersectClipRect(hdc, x0, y0, x1, y1);
        SetMapMode(hdc, mfp.mm);
        SetViewportOrg(hdc, x0, y0);
        if (mfp.mm == MM_ISOTROPIC && mfp.xExt != 0 && mfp.yExt != 0)
            SetWindowExt(hdc, mfp.xExt, mfp.yExt);
        if (mfp.mm == MM_ISOTROPIC || mfp.mm == MM_ANISOTROPIC)
            SetViewportExt(hdc, x1 - x0 + 1, y1 - y0 + 1);
        break;
    default:
        SetViewportOrg(hdc, x0, y0);
        SetMapMode(hdc, MM_TEXT);
        break;
    }
    return EnumMetaFile(hdc, hMetaFile, MetaRecordProc, 0);
}

int MetaRecordProc(HDC hdc, HANDLETABLE* lpHTable, METARECORD* lpMR, int nObj, LPARAM)
{
    if (lpMR->rdFunction != META_SELECTPALETTE) {
        PlayMetaFileRecord(hdc, lpHTable, lpMR, UINT(nObj));
        return 1;
    }
    // The picture's own palette is never selected: it is drawn in the screen's colours.
    const HDC hdcScreen = GetDC(0);
    const HPALETTE copy = SystemPaletteCopy(hdcScreen);
    ReleaseDC(0, hdcScreen);
    if (copy) {
        SelectPalette(hdc, copy, FALSE);
        if (hMetaPalette)
            DeleteObject(hMetaPalette);
        hMetaPalette = copy;
    }
    return 1;
}

void ReleaseMetafile(HDC hdc)
{
    if (hdc && nSavedDC) {
        RestoreDC(hdc, nSavedDC);
        nSavedDC = 0;
    }
    if (hMetaFile)
        DeleteMetaFile(hMetaFile);
    hMetaFile = 0;
}

} // namespace images
