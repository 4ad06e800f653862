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
    // Where the bytes already known to be zero start: past the old capacity of a mapped
    // store, whose pages there were never handed out, so zeroing a grown picture of hundreds
    // of megabytes costs no pass over its memory (and no page until it is written).
    std::size_t zeroFrom = newSize;
    if (newSize > capacity_) {
        if (!mayMove)
            return false;
        if (!resizeLargeStore(bytes_, capacity_, newSize))
            return false;
        if (bytes_.get_deleter().mapped > 0)
            zeroFrom = capacity_;
        capacity_ = newSize;
    }
    if (newSize > size_ && zeroGrownPart && zeroFrom > size_)
        std::memset(bytes_.get() + size_, 0, zeroFrom - size_);
    size_ = newSize;
    return true;
}

} // namespace plt::kernel
