#include "platform/user/PointerTokens.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace plt::user {

namespace {

// Tokens carry this pattern in their top four bits, so that small numbers (ids, counts,
// MAKELONG of two small words) are never mistaken for one.
constexpr std::uint32_t kTokenTag = 0x50000000u;
constexpr std::uint32_t kSerialMask = 0x0FFFFFFFu;

struct Registry {
    std::vector<std::pair<LPARAM, void*>> live;
    std::uint32_t serial = 0;
};

Registry& registry()
{
    thread_local Registry r;
    return r;
}

} // namespace

ScopedPointerToken::ScopedPointerToken(const void* pointer)
{
    if (!pointer)
        return;
    Registry& r = registry();
    r.serial = (r.serial + 1) & kSerialMask;
    if (r.serial == 0)
        r.serial = 1;
    token_ = static_cast<LPARAM>(kTokenTag | r.serial);
    r.live.emplace_back(token_, const_cast<void*>(pointer));
}

ScopedPointerToken::~ScopedPointerToken()
{
    if (token_ == 0)
        return;
    auto& live = registry().live;
    for (auto it = live.end(); it != live.begin();) {
        --it;
        if (it->first == token_) {
            live.erase(it);
            break;
        }
    }
}

void* pointerOfToken(LPARAM token)
{
    if (token == 0)
        return nullptr;
    const auto& live = registry().live;
    for (auto it = live.rbegin(); it != live.rend(); ++it)
        if (it->first == token)
            return it->second;
    return nullptr;
}

} // namespace plt::user
