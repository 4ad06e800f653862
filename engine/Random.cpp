#include "engine/Random.h"

#include "platform/kernel/CRand.h"

#include <algorithm>
#include <ctime>

namespace engine {

namespace {

struct RandomOrder {
    std::uint32_t n = 0;
    std::uint32_t mask = 0;
    int tapA = 0;
    int tapB = 0;
    std::uint32_t reg = 0;
};

RandomOrder order;
std::uint32_t fixedSeed = 0;

} // namespace

int RandomBelow(int n)
{
    return int(std::int32_t(plt::crt::rand()) * std::int32_t(n) / 32767);
}

void BeginRandomOrder(std::uint32_t n)
{
    struct Width {
        std::uint32_t below; // rows apply while n < below
        std::uint32_t mask;
        int tapA;
        int tapB;
    };
    // Every width is a maximal-length sequence with these taps.
    static constexpr Width kWidths[] = {
        {128, 0x7F, 6, 2},
        {2048, 0x7FF, 10, 8},
        {32768, 0x7FFF, 14, 10},
        {131072, 0x1FFFF, 16, 13},
        {1048576, 0xFFFFF, 19, 2},
        {0xFFFFFFFF, 0x1FFFFF, 20, 18},
    };
    const Width* w = &kWidths[5];
    for (const Width& row : kWidths) {
        if (n < row.below) {
            w = &row;
            break;
        }
    }
    order = {n, w->mask, w->tapA, w->tapB, SeedSeconds() & 0x1FFFFEu};
}

std::uint32_t NextRandomIndex()
{
    if (order.mask == 0)
        return order.n;
    for (std::uint32_t shifts = 0; shifts < order.mask; ++shifts) {
        const std::uint32_t bit = ~((order.reg >> order.tapA) ^ (order.reg >> order.tapB)) & 1u;
        order.reg = (order.reg << 1) | bit;
        const std::uint32_t r = order.reg & order.mask;
        if (r < order.n)
            return r;
    }
    return order.n;
}

void FixRandomOrderSeed(std::uint32_t seconds) { fixedSeed = seconds; }

std::uint32_t SeedSeconds() { return fixedSeed != 0 ? fixedSeed : std::uint32_t(std::time(nullptr)); }

std::uint32_t GetRandomOrderRegister() { return order.reg; }

void SetRandomOrderRegister(std::uint32_t dwRegister) { order.reg = dwRegister; }

std::int16_t Min3(std::int16_t a, std::int16_t b, std::int16_t c) { return std::min({a, b, c}); }

} // namespace engine
