#include "platform/kernel/AtomTable.h"

#include <algorithm>
#include <cstring>

namespace plt::kernel {

namespace {

char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// FNV-1a over the upper-case form, so that case variants of a name hash alike.
std::uint32_t hashOf(std::string_view name)
{
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(upper(c));
        h *= 16777619u;
    }
    return h;
}

bool sameName(const AtomSlot& slot, std::string_view name)
{
    if (slot.length != name.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (upper(slot.name[i]) != upper(name[i]))
            return false;
    return true;
}

} // namespace

AtomTable::AtomTable(AtomTableLayout& layout) : layout_(layout)
{
    if (std::memcmp(layout_.magic, AtomTableLayout::kMagic, sizeof layout_.magic) != 0
        || layout_.slots != AtomTableLayout::kSlots) {
        std::memset(static_cast<void*>(&layout_), 0, sizeof layout_);
        std::memcpy(layout_.magic, AtomTableLayout::kMagic, sizeof layout_.magic);
        layout_.slots = AtomTableLayout::kSlots;
    }
}

ATOM AtomTable::find(std::string_view name) const
{
    if (name.empty() || name.size() > kMaxAtomName)
        return 0;
    const std::uint32_t hash = hashOf(name);
    for (std::size_t i = 0; i < AtomTableLayout::kSlots; ++i) {
        const AtomSlot& slot = layout_.slot[i];
        if (slot.references != 0 && slot.hash == hash && sameName(slot, name))
            return ATOM(kFirstStringAtom + i);
    }
    return 0;
}

ATOM AtomTable::add(std::string_view name)
{
    if (const ATOM atom = find(name)) {
        AtomSlot& slot = *slotOf(atom);
        // A count that cannot grow keeps the atom for good, as one that is never deleted.
        if (slot.references != 0xFFFF)
            ++slot.references;
        return atom;
    }
    if (name.empty() || name.size() > kMaxAtomName)
        return 0;
    for (std::size_t i = 0; i < AtomTableLayout::kSlots; ++i) {
        AtomSlot& slot = layout_.slot[i];
        if (slot.references != 0)
            continue;
        slot.hash = hashOf(name);
        slot.length = std::uint8_t(name.size());
        std::memset(slot.name, 0, sizeof slot.name);
        std::memcpy(slot.name, name.data(), name.size());
        slot.references = 1;
        return ATOM(kFirstStringAtom + i);
    }
    return 0;
}

bool AtomTable::remove(ATOM atom)
{
    AtomSlot* slot = slotOf(atom);
    if (!slot)
        return false;
    if (slot->references != 0xFFFF)
        --slot->references;
    return true;
}

std::optional<std::string> AtomTable::name(ATOM atom) const
{
    const AtomSlot* slot = slotOf(atom);
    if (!slot)
        return std::nullopt;
    return std::string(slot->name, std::min<std::size_t>(slot->length, kMaxAtomName));
}

AtomSlot* AtomTable::slotOf(ATOM atom) const
{
    if (atom < kFirstStringAtom || std::size_t(atom - kFirstStringAtom) >= AtomTableLayout::kSlots)
        return nullptr;
    AtomSlot& slot = layout_.slot[atom - kFirstStringAtom];
    return slot.references != 0 ? &slot : nullptr;
}

} // namespace plt::kernel
