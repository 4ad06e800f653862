#include "platform/kernel/MemoryBlock.h"

#include <cstring>

namespace plt::kernel {

std::unique_ptr<MemoryBlock> MemoryBlock::create(std::size_t size, bool zeroInit, bool moveable)
{
    std::unique_ptr<MemoryBlock> block(new (std::nothrow) MemoryBlock);
    if (!block)
        return nullptr;
    block->moveable_ = moveable;
    if (size == 0)
        return block;
    void* bytes = zeroInit ? std::calloc(size, 1) : std::malloc(size);
    if (!bytes)
        return nullptr;
    block->bytes_.reset(static_cast<std::byte*>(bytes));
    block->size_ = size;
    block->capacity_ = size;
    return block;
}

bool MemoryBlock::resize(std::size_t newSize, bool zeroGrownPart, bool mayMove)
{
    if (newSize > capacity_) {
        if (!mayMove)
            return false;
        void* grown = std::realloc(bytes_.get(), newSize);
        if (!grown)
            return false;
        (void)bytes_.release(); // realloc took the old storage over
        bytes_.reset(static_cast<std::byte*>(grown));
        capacity_ = newSize;
    }
    if (newSize > size_ && zeroGrownPart)
        std::memset(bytes_.get() + size_, 0, newSize - size_);
    size_ = newSize;
    return true;
}

} // namespace plt::kernel
