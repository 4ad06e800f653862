// A metafile as its handle names it: the bytes of its header and records.
//
// Rules:
// - the bytes begin with a standard header: mtType 1 or 2, mtHeaderSize 9;
// - the records are what the data holds after the header, whatever mtSize claims;
// - the bytes are shared, so a playback keeps them alive even when a callback deletes the
//   metafile.
#pragma once

#include "platform/Win16Types.h"
#include "platform/core/HandleTable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace plt::metafile {

class MetafileData {
public:
    static constexpr std::size_t kHeaderBytes = 18;

    // nullptr when `bytes` hold no standard header.
    static std::unique_ptr<MetafileData> fromBytes(std::vector<std::uint8_t> bytes);

    std::shared_ptr<std::vector<std::uint8_t>> bytes() const { return bytes_; }
    // Slots of the handle table the records need (mtNoObjects).
    std::size_t objectSlots() const { return objectSlots_; }

    // The records of `bytes` (as bytes() gave them).
    static std::span<std::uint8_t> recordsOf(std::vector<std::uint8_t>& bytes)
    {
        return std::span<std::uint8_t>(bytes).subspan(kHeaderBytes);
    }

private:
    std::shared_ptr<std::vector<std::uint8_t>> bytes_;
    std::size_t objectSlots_ = 0;
};

HandleTable<MetafileData, ObjectKind::MetaFile>& metafiles();

// Metafiles made and not yet deleted: a test's leak check.
std::size_t liveMetafiles();

} // namespace plt::metafile
