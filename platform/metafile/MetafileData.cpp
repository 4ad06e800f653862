/*
 * Turns raw bytes into a metafile object once their header passes, and holds the one table of such
 * objects.
 */
#include "platform/metafile/MetafileData.h"

#include "platform/metafile/Metafile.h"

#include <cstring>

namespace plt::metafile {

std::unique_ptr<MetafileData> MetafileData::fromBytes(std::vector<std::uint8_t> bytes)
{
    // Guards the header copy below and the subspan in recordsOf; exactly 18 bytes pass, with no
    // records.
    if (bytes.size() < kHeaderBytes)
        return nullptr;
    METAHEADER header;
    std::memcpy(&header, bytes.data(), sizeof header);
    if ((header.mtType != 1 && header.mtType != 2) || header.mtHeaderSize != kHeaderBytes / 2)
        return nullptr;
    auto data = std::make_unique<MetafileData>();
    data->objectSlots_ = header.mtNoObjects;
    data->bytes_ = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
    return data;
}

HandleTable<MetafileData, ObjectKind::MetaFile>& metafiles()
{
    // Built on the first call, so it is ready even during static initialisation.
    static HandleTable<MetafileData, ObjectKind::MetaFile> table;
    return table;
}

std::size_t liveMetafiles() { return metafiles().live(); }

} // namespace plt::metafile
