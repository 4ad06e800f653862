// Profile-file parser: any bytes must parse, answer queries and survive an edit round trip.
#include "platform/kernel/ProfileFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    plt::kernel::ProfileFile file = plt::kernel::ProfileFile::parse({reinterpret_cast<const char*>(data), size});
    for (const auto& section : file.sectionNames())
        for (const auto& key : file.keyNames(section))
            (void)file.value(section, key);
    file.setValue("SLIDE0", "NAME", "x");
    file.removeSection("Last Information");
    if (plt::kernel::ProfileFile::parse(file.text()).value("SLIDE0", "NAME") != "x")
        __builtin_trap();
    return 0;
}
