// One block of global or local memory: its bytes, whether it may move, and its lock count.
//
// Invariants: data() is null exactly when size() is 0 (an empty, "discarded" block);
// capacity() >= size(); storage is a LargeStore, so that a failed allocation is a null
// result, never an exception, and a block costs no page until it is used.
#pragma once

#include "platform/kernel/LargeStore.h"

#include <cstddef>
#include <memory>

namespace plt::kernel {

class MemoryBlock {
public:
    // A block of `size` zero bytes; nullptr when memory is short.
    static std::unique_ptr<MemoryBlock> create(std::size_t size, bool moveable);

    std::byte* data() const { return size_ == 0 ? nullptr : bytes_.get(); }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }

    // A fixed block, or a locked one, keeps its address.
    bool pinned() const { return !moveable_ || lockCount_ > 0; }
    bool moveable() const { return moveable_; }
    void makeMoveable() { moveable_ = true; }

    unsigned lockCount() const { return lockCount_; }
    void lock() { ++lockCount_; }
    // Returns the lock count left; an unlocked block stays at 0.
    unsigned unlock() { return lockCount_ > 0 ? --lockCount_ : 0; }

    // Changes the size, keeping the bytes up to the smaller size and zeroing the grown part
    // when asked. A block that may not move can still shrink, and grow within its capacity.
    // Returns false, with the block unchanged, when memory is short or the block would have
    // to move and may not.
    bool resize(std::size_t newSize, bool zeroGrownPart, bool mayMove);

private:
    MemoryBlock() = default;

    LargeStore bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    unsigned lockCount_ = 0;
    bool moveable_ = true;
};

} // namespace plt::kernel
