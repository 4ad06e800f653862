// A heap of memory blocks named by handles of one kind (global or local memory).
//
// The heap refuses sizes above its limit, so a size read from a corrupt file fails like a
// request the platform could not meet instead of reaching the allocator. Every operation
// takes an unchecked handle: a stale or foreign one fails with the operation's failure result.
#pragma once

#include "platform/core/HandleTable.h"
#include "platform/kernel/MemoryBlock.h"

#include <cstdint>
#include <memory>

namespace plt::kernel {

template <ObjectKind K>
class BlockHeap {
public:
    explicit BlockHeap(std::size_t maxBlockBytes) : maxBlockBytes_(maxBlockBytes) {}

    // 0 when the size is over the limit, memory is short or the table is full.
    std::uint16_t allocate(std::size_t bytes, bool moveable)
    {
        if (bytes > maxBlockBytes_)
            return 0;
        std::unique_ptr<MemoryBlock> block = MemoryBlock::create(bytes, moveable);
        return block ? blocks_.insert(std::move(block)) : 0;
    }

    void* lock(std::uint16_t handle)
    {
        MemoryBlock* block = blocks_.get(handle);
        if (!block || !block->data())
            return nullptr;
        block->lock();
        return block->data();
    }

    // True while the block stays locked.
    bool unlock(std::uint16_t handle)
    {
        MemoryBlock* block = blocks_.get(handle);
        return block && block->unlock() > 0;
    }

    // A size of 0 empties the block; that needs it unlocked, since its bytes would vanish
    // under a pointer still in use.
    bool reallocate(std::uint16_t handle, std::size_t bytes, bool zeroGrownPart, bool allowMove)
    {
        MemoryBlock* block = blocks_.get(handle);
        if (!block || bytes > maxBlockBytes_)
            return false;
        if (bytes == 0 && block->lockCount() > 0)
            return false;
        return block->resize(bytes, zeroGrownPart, allowMove || !block->pinned());
    }

    // Changes a fixed block into a moveable one when asked; the reverse is not possible.
    bool modify(std::uint16_t handle, bool makeMoveable)
    {
        MemoryBlock* block = blocks_.get(handle);
        if (!block)
            return false;
        if (makeMoveable)
            block->makeMoveable();
        return true;
    }

    std::size_t size(std::uint16_t handle) const
    {
        const MemoryBlock* block = blocks_.get(handle);
        return block ? block->size() : 0;
    }

    // A locked block is not freed: a pointer to its bytes is still in use.
    bool release(std::uint16_t handle)
    {
        const MemoryBlock* block = blocks_.get(handle);
        if (!block || block->lockCount() > 0)
            return false;
        blocks_.remove(handle);
        return true;
    }

    std::uint16_t handleOf(const void* bytes) const
    {
        std::uint16_t found = 0;
        if (bytes)
            blocks_.forEach([&](std::uint16_t handle, const MemoryBlock& block) {
                if (block.data() == bytes)
                    found = handle;
            });
        return found;
    }

    std::size_t live() const { return blocks_.live(); }

private:
    HandleTable<MemoryBlock, K> blocks_;
    std::size_t maxBlockBytes_;
};

} // namespace plt::kernel
