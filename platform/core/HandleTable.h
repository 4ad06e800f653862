// A table of objects of one kind, named by 16-bit handles.
//
// Rules:
// - handle = (kind << 12) | slot, slot in 1..4095; 0 is never a handle.
// - new slots are used until all 4095 exist; only then are freed slots reused, oldest
//   first, so a stale handle stays invalid for as long as possible;
// - get() of a handle of another kind, of a free slot or of a slot out of range is nullptr;
// - the table owns its objects; live() counts them.
#pragma once

#include "platform/core/CreationFaults.h"
#include "platform/core/ObjectKind.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace plt {

template <class T, ObjectKind K>
class HandleTable {
public:
    static constexpr unsigned kMaxSlots = 4095;

    // Returns 0 when all slots are taken, or when a test makes this creation fail
    // (CreationFaults.h); the object is then destroyed.
    std::uint16_t insert(std::unique_ptr<T> object)
    {
        if (creationFails())
            return 0;
        std::uint16_t slot = 0;
        if (slots_.size() <= kMaxSlots) {
            if (slots_.empty())
                slots_.emplace_back(); // slot 0 is never used
            slot = static_cast<std::uint16_t>(slots_.size());
            slots_.emplace_back();
        } else if (!free_.empty()) {
            slot = free_.front();
            free_.pop_front();
        } else {
            return 0;
        }
        slots_[slot] = std::move(object);
        ++live_;
        return static_cast<std::uint16_t>((static_cast<unsigned>(K) << 12) | slot);
    }

    T* get(std::uint16_t handle) const
    {
        if (kindOfHandle(handle) != K)
            return nullptr;
        unsigned slot = handle & 0x0FFFu;
        if (slot == 0 || slot >= slots_.size())
            return nullptr;
        return slots_[slot].get();
    }

    std::unique_ptr<T> remove(std::uint16_t handle)
    {
        if (!get(handle))
            return nullptr;
        unsigned slot = handle & 0x0FFFu;
        std::unique_ptr<T> object = std::move(slots_[slot]);
        free_.push_back(static_cast<std::uint16_t>(slot));
        --live_;
        return object;
    }

    std::size_t live() const { return live_; }

    template <class F>
    void forEach(F&& f) const
    {
        for (std::size_t slot = 1; slot < slots_.size(); ++slot)
            if (slots_[slot])
                f(static_cast<std::uint16_t>((static_cast<unsigned>(K) << 12) | slot), *slots_[slot]);
    }

    void clear()
    {
        slots_.clear();
        free_.clear();
        live_ = 0;
    }

private:
    std::vector<std::unique_ptr<T>> slots_;
    std::deque<std::uint16_t> free_;
    std::size_t live_ = 0;
};

} // namespace plt
