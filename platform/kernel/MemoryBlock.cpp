#include "platform/kernel/MemoryBlock.h"

#include <cstring>

namespace plt::kernel {

std::unique_ptr<MemoryBlock> MemoryBlock::create(std::size_t size, bool moveable)
{
    std::unique_ptr<MemoryBlock> block(new (std::nothrow) MemoryBlock);
    if (!block)
        return nullptr;
    block->moveable_ = moveable;
    if (size == 0)
        return block;
    block->bytes_ = allocateLargeStore(size);
    if (!block->bytes_)
        return nullptr;
    block->size_ = size;
    block->capacity_ = size;
    return block;
}

bool MemoryBlock::resize(std::size_t newSize, bool zeroGrownPart, bool mayMove)
{
    if (newSize > capacity_) {
        if (!mayMove)
            return false;
        if (!resizeLargeStore(bytes_, size_, newSize))
            return false;
        capacity_ = newSize;
    }
    if (newSize > size_ && zeroGrownPart)
        std::memset(bytes_.get() + size_, 0, newSize - size_);
    size_ = newSize;
    return true;
}

} // namespace plt::kernel
