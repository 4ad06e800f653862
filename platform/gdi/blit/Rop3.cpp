#include "platform/gdi/blit/Rop3.h"

#include <array>
#include <cstring>
#include <utility>

namespace plt::gdi {

namespace {

// The function of S and D whose truth table is T (bit S << 1 | D).
template <unsigned T, class W>
[[gnu::always_inline]] inline W sourceDest(W s, W d)
{
    if constexpr (T == 0x0) return W{};
    else if constexpr (T == 0x1) return W(~(s | d));
    else if constexpr (T == 0x2) return W(~s & d);
    else if constexpr (T == 0x3) return W(~s);
    else if constexpr (T == 0x4) return W(s & ~d);
    else if constexpr (T == 0x5) return W(~d);
    else if constexpr (T == 0x6) return W(s ^ d);
    else if constexpr (T == 0x7) return W(~(s & d));
    else if constexpr (T == 0x8) return W(s & d);
    else if constexpr (T == 0x9) return W(~(s ^ d));
    else if constexpr (T == 0xA) return d;
    else if constexpr (T == 0xB) return W(~s | d);
    else if constexpr (T == 0xC) return s;
    else if constexpr (T == 0xD) return W(s | ~d);
    else if constexpr (T == 0xE) return W(s | d);
    else return W(~W{});
}

// Shannon expansion on P: rop = P ? f1(S, D) : f0(S, D).
template <unsigned Rop, class W>
[[gnu::always_inline]] inline W evaluate(W p, W s, W d)
{
    constexpr unsigned f0 = Rop & 0xF;
    constexpr unsigned f1 = Rop >> 4;
    W r0 = sourceDest<f0>(s, d);
    if constexpr (f0 == f1) {
        return r0;
    } else {
        W r1 = sourceDest<f1>(s, d);
        return W(r0 ^ ((r0 ^ r1) & p));
    }
}

// 16 bytes at a time: one vector register on every x86-64 processor.
using Block = std::uint64_t __attribute__((vector_size(16)));

template <unsigned Rop>
void ropRow(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, const std::uint8_t* __restrict p,
    std::size_t bytes, std::uint64_t mask)
{
    constexpr bool usesS = ropUsesSource(Rop);
    constexpr bool usesP = ropUsesPattern(Rop);
    std::size_t i = 0;
    const Block blockMask = {mask, mask};
    auto block = [&](std::size_t at) {
        Block dv, sv = {}, pv = {};
        std::memcpy(&dv, d + at, sizeof dv);
        if constexpr (usesS)
            std::memcpy(&sv, s + at, sizeof sv);
        if constexpr (usesP)
            std::memcpy(&pv, p + at, sizeof pv);
        Block r = evaluate<Rop>(pv, sv, dv) & blockMask;
        std::memcpy(d + at, &r, sizeof r);
    };
    // Two independent blocks per turn keep both vector pipes busy.
    for (; i + 2 * sizeof(Block) <= bytes; i += 2 * sizeof(Block)) {
        block(i);
        block(i + sizeof(Block));
    }
    if (i + sizeof(Block) <= bytes) {
        block(i);
        i += sizeof(Block);
    }
    for (; i + 8 <= bytes; i += 8) {
        std::uint64_t dv, sv = 0, pv = 0;
        std::memcpy(&dv, d + i, 8);
        if constexpr (usesS)
            std::memcpy(&sv, s + i, 8);
        if constexpr (usesP)
            std::memcpy(&pv, p + i, 8);
        std::uint64_t r = evaluate<Rop>(pv, sv, dv) & mask;
        std::memcpy(d + i, &r, 8);
    }
    for (; i < bytes; ++i) {
        std::uint8_t m = static_cast<std::uint8_t>(mask >> (8 * (i & 7)));
        std::uint8_t sv = usesS ? s[i] : 0;
        std::uint8_t pv = usesP ? p[i] : 0;
        d[i] = static_cast<std::uint8_t>(evaluate<Rop, std::uint8_t>(pv, sv, d[i]) & m);
    }
}

template <std::size_t... I>
constexpr std::array<RopRowFunction, 256> makeTable(std::index_sequence<I...>)
{
    return {&ropRow<unsigned(I)>...};
}

constexpr std::array<RopRowFunction, 256> kRopRows = makeTable(std::make_index_sequence<256>{});

} // namespace

RopRowFunction ropRowFunction(std::uint8_t rop) { return kRopRows[rop]; }

} // namespace plt::gdi
