#include "platform/gdi/blit/Scratch.h"

#include <array>
#include <cstdlib>
#include <memory>

namespace plt::gdi {

namespace {

struct Buffer {
    struct Free {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<std::uint8_t, Free> data;
    std::size_t size = 0;
};

thread_local std::array<Buffer, std::size_t(ScratchSlot::Count)> buffers;

} // namespace

std::uint8_t* scratch(ScratchSlot slot, std::size_t bytes)
{
    Buffer& b = buffers[std::size_t(slot)];
    if (b.size < bytes) {
        // Room for 8 more bytes lets the row kernels load whole 64-bit words at a row's end.
        std::size_t size = bytes + bytes / 2 + 64;
        auto* p = static_cast<std::uint8_t*>(std::malloc(size));
        if (!p)
            return nullptr;
        b.data.reset(p);
        b.size = size - 8;
    }
    return b.data.get();
}

} // namespace plt::gdi
