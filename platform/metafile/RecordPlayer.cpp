/*
 * Dispatches records through a 256-entry table, built from the handler groups on first use and
 * shared by later calls. An entry that no group fills has a null play and creates nothing, so its
 * records have no effect.
 */
#include "platform/metafile/RecordPlayer.h"

#include "platform/metafile/ObjectSlots.h"
#include "platform/metafile/RecordHandler.h"

#include <array>
#include <cstring>

namespace plt::metafile {

namespace {

using HandlerTable = std::array<RecordHandler, 256>;

HandlerTable makeTable()
{
    HandlerTable table{};
    // Groups are copied in this order and a later handler replaces an earlier one with the same
    // low byte, as 0x0142 and 0x0342 would both land at 0x42.
    for (auto group : {stateRecordHandlers(), objectRecordHandlers(), paletteRecordHandlers(), drawRecordHandlers(),
             textRecordHandlers(), bitmapRecordHandlers()})
        for (const RecordHandler& h : group)
            table[h.function & 0xFF] = h;
    return table;
}

const HandlerTable& handlers()
{
    static const HandlerTable table = makeTable();
    return table;
}

} // namespace

void playRecord(const PlayContext& c, std::span<const std::uint8_t> record)
{
    std::uint16_t function;
    // The size fills bytes 0 to 3, the function bytes 4 and 5.
    std::memcpy(&function, record.data() + 4, 2);
    const RecordHandler& h = handlers()[function & 0xFF];
    const RecordParams params(record.subspan(6));
    if (h.play && params.has(h.minWords))
        h.play(c, params);
    else if (h.creates != ObjectKind::None)
        storeObject(c.slots, 0, h.creates);
}

} // namespace plt::metafile
