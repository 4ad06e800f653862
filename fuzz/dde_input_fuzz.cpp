// What other programs hand a DDE program: any bytes as a transport frame (refused or decoded
// to what re-encodes to the same bytes) and as a program manager command string.
#include "platform/user/DdeFrame.h"
#include "tools/progman/ProgmanCommands.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    if (const auto frame = plt::user::decodeFrame(bytes)) {
        const auto again = plt::user::encodeFrame(*frame);
        if (again.size() != size || !std::equal(again.begin(), again.end(), bytes.begin()))
            __builtin_trap();
        (void)plt::user::findRequestOf(*frame);
    }
    if (const auto commands = progman::parseCommands({reinterpret_cast<const char*>(data), size}))
        for (const progman::Command& c : *commands)
            if (c.name.empty())
                __builtin_trap();
    return 0;
}
