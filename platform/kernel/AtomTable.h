// The global atom table: strings of 1 to 255 characters named by 16-bit atoms.
//
// Rules:
// - a string atom is kFirstStringAtom + slot; integer atoms (below kFirstStringAtom) are
//   not stored here;
// - names compare without regard to the case of ASCII letters; a name keeps the spelling it
//   was first added with;
// - every add counts one reference, every delete takes one away; a slot without references
//   is free and its atom names nothing;
// - the table is a fixed layout of plain bytes (AtomTableLayout), so programs can share it
//   through a mapped file; whatever those bytes hold, an operation never reads or writes
//   outside them (a length is a byte, a name has 256 bytes of room).
#pragma once

#include "platform/Win16Types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace plt::kernel {

constexpr ATOM kFirstStringAtom = 0xC000;
constexpr std::size_t kMaxAtomName = 255;

struct AtomSlot {
    std::uint32_t hash = 0;
    std::uint16_t references = 0;
    std::uint8_t length = 0;
    std::uint8_t reserved = 0;
    char name[256] = {};
};

struct AtomTableLayout {
    static constexpr char kMagic[8] = {'P', 'L', 'T', 'A', 'T', 'O', 'M', '1'};
    static constexpr std::size_t kSlots = 1024;

    char magic[8] = {};
    std::uint32_t slots = 0;
    std::uint32_t reserved = 0;
    AtomSlot slot[kSlots];
};

class AtomTable {
public:
    // A table over `layout`, which is made empty first when it does not hold a table.
    explicit AtomTable(AtomTableLayout& layout);

    // The atom of `name` with one more reference (added when missing); 0 for an empty or
    // too long name or a full table.
    ATOM add(std::string_view name);
    // The atom of `name`, or 0.
    ATOM find(std::string_view name) const;
    // Takes one reference away; false when the atom names nothing.
    bool remove(ATOM atom);
    // The atom's name; nullopt when it names nothing.
    std::optional<std::string> name(ATOM atom) const;

private:
    AtomSlot* slotOf(ATOM atom) const;

    AtomTableLayout& layout_;
};

} // namespace plt::kernel
