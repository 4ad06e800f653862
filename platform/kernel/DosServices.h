// The DOS services the installer calls: free space, file date and time, directories.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string_view>

namespace plt::kernel {

// Bytes available to the program on the file system that holds `path`, or would hold it if
// it existed (measured at its nearest existing parent); nullopt when nothing can be measured.
std::optional<std::uint64_t> freeDiskBytes(std::string_view path);

// A moment as DOS packs it: local time, two-second steps, years 1980 to 2107.
struct DosDateTime {
    std::uint16_t date = 0; // (year - 1980) << 9 | month << 5 | day
    std::uint16_t time = 0; // hour << 11 | minute << 5 | second / 2
};

// The packed local time of `moment`, clamped to the range DOS can hold.
DosDateTime toDosDateTime(std::time_t moment);
// The moment that packed local date and time name; nullopt when a field is out of range.
std::optional<std::time_t> fromDosDateTime(DosDateTime packed);

} // namespace plt::kernel
