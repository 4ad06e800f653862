// The metafile calls: making metafiles of files and memory blocks, and playing them.
//
// No exception leaves a call: running out of memory (a huge file, a record that needs a
// large buffer) fails it; a playback cut short that way still puts the DC back.
#include "platform/gdi/GdiState.h"
#include "platform/kernel/Kernel.h"
#include "platform/metafile/Metafile.h"
#include "platform/metafile/MetafileData.h"
#include "platform/metafile/Playback.h"
#include "platform/metafile/RecordPlayer.h"
#include "platform/metafile/RecordWalk.h"

#include <cstring>
#include <new>
#include <vector>

using namespace plt::metafile;

namespace {

// Files larger than a global block may be are not metafiles the programs show.
constexpr LONG kMaxFileBytes = LONG(1) << 30;

std::vector<std::uint8_t> readFile(HFILE file)
{
    const LONG size = _llseek(file, 0, 2);
    if (size < 0 || size > kMaxFileBytes || _llseek(file, 0, 0) != 0)
        return {};
    std::vector<std::uint8_t> bytes(std::size_t(size), 0);
    if (_lread(file, bytes.data(), UINT(size)) != UINT(size))
        return {};
    return bytes;
}

HMETAFILE insert(std::vector<std::uint8_t> bytes)
{
    std::unique_ptr<MetafileData> data = MetafileData::fromBytes(std::move(bytes));
    return data ? metafiles().insert(std::move(data)) : 0;
}

// Walks the metafile's records with `visit`; TRUE when the walk reached the end record.
template <class Visit>
BOOL play(HMETAFILE mf, Visit&& visit)
{
    const MetafileData* data = metafiles().get(mf);
    if (!data)
        return FALSE;
    const std::shared_ptr<std::vector<std::uint8_t>> bytes = data->bytes();
    return walkRecords(MetafileData::recordsOf(*bytes), visit) == WalkEnd::Ended ? TRUE : FALSE;
}

std::size_t slotsOf(HMETAFILE mf)
{
    const MetafileData* data = metafiles().get(mf);
    return data ? data->objectSlots() : 0;
}

} // namespace

HMETAFILE GetMetaFile(const char* fileName)
{
    if (!fileName)
        return 0;
    const HFILE file = _lopen(fileName, READ);
    if (file == HFILE_ERROR)
        return 0;
    HMETAFILE mf = 0;
    try {
        mf = insert(readFile(file));
    } catch (const std::bad_alloc&) {
        mf = 0;
    }
    _lclose(file);
    return mf;
}

HMETAFILE SetMetaFileBits(HGLOBAL mem)
{
    const auto* block = static_cast<const std::uint8_t*>(GlobalLock(mem));
    if (!block)
        return 0;
    HMETAFILE mf = 0;
    try {
        mf = insert(std::vector<std::uint8_t>(block, block + GlobalSize(mem)));
    } catch (const std::bad_alloc&) {
        mf = 0;
    }
    GlobalUnlock(mem);
    if (mf != 0) {
        // The metafile has its own copy and takes the block: locks the caller kept go too.
        while (GlobalUnlock(mem) != FALSE) {
        }
        GlobalFree(mem);
    }
    return mf;
}

BOOL DeleteMetaFile(HMETAFILE mf) { return metafiles().remove(mf) ? TRUE : FALSE; }

BOOL PlayMetaFile(HDC hdc, HMETAFILE mf)
{
    if (!plt::gdi::gdiState().dcs.get(hdc) || !metafiles().get(mf))
        return FALSE;
    try {
        Playback playback(hdc, slotsOf(mf));
        const PlayContext context = playback.context();
        return play(mf, [&](std::span<std::uint8_t> record) {
            playRecord(context, record);
            return true;
        });
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

void PlayMetaFileRecord(HDC hdc, HANDLETABLE* table, METARECORD* record, UINT nHandles)
{
    if (!record)
        return;
    DWORD words;
    std::memcpy(&words, record, sizeof words);
    if (words < 3)
        return;
    Playback* playback = playbackOf(table);
    auto* slots = reinterpret_cast<HGDIOBJ*>(table);
    const PlayContext context{hdc, std::span<HGDIOBJ>(slots, slots ? nHandles : 0), playback};
    try {
        playRecord(context, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(record), std::size_t(words) * 2));
    } catch (const std::bad_alloc&) {
    }
}

BOOL EnumMetaFile(HDC hdc, HMETAFILE mf, MFENUMPROC proc, LPARAM data)
{
    if (!proc || !metafiles().get(mf))
        return FALSE;
    try {
        Playback playback(hdc, slotsOf(mf));
        return play(mf, [&](std::span<std::uint8_t> record) {
            return proc(hdc, playback.handleTable(), reinterpret_cast<METARECORD*>(record.data()), playback.slotCount(),
                       data)
                != 0;
        });
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}
