/*
 * Decides whether one more picture may be kept, by adding up the blocks in hSlideDib afresh and
 * comparing them with a limit that is also worked out anew at each call.
 */
#include "demo/SlidePictureBudget.h"

#include "demo/SlideList.h"
#include "platform/kernel/Kernel.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace demo {

namespace {

constexpr const char* kBudgetVariable = "PELTRANO_SLIDE_MEMORY";
constexpr std::uint64_t kMebibyte = std::uint64_t(1) << 20;
// Past this many mebibytes the product would not fit in 64 bits.
constexpr unsigned long long kMaxMebibytes = ~std::uint64_t(0) / kMebibyte;

std::uint64_t QuarterOfPhysicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageBytes = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageBytes <= 0)
        return std::uint64_t(1) << 30; // a machine that does not say: 1 GiB
    return std::uint64_t(pages) / 4 * std::uint64_t(pageBytes);
}

} // namespace

std::uint64_t SlidePictureBudget()
{
    // strtoull alone would skip blanks and accept a minus sign, turning -1 into a huge value;
    // hence the digit test.
    if (const char* text = std::getenv(kBudgetVariable); text && *text >= '0' && *text <= '9') {
        char* end = nullptr;
        errno = 0;
        const unsigned long long mebibytes = std::strtoull(text, &end, 10);
        if (errno == 0 && *end == '\0' && mebibytes > 0 && mebibytes <= kMaxMebibytes)
            return mebibytes * kMebibyte;
    }
    return QuarterOfPhysicalMemory();
}

bool FitsSlidePictureBudget(std::uint64_t bytes)
{
    std::uint64_t held = 0;
    for (const HGLOBAL picture : hSlideDib)
        held += GlobalSize(picture);
    const std::uint64_t budget = SlidePictureBudget();
    // Subtracting only once held is known to be within the budget keeps an enormous bytes from
    // wrapping a sum round.
    return held <= budget && bytes <= budget - held;
}

} // namespace demo
