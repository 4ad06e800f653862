#include "platform/user/ResourceId.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace plt::user {

namespace {

std::string upper(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

ResourceId::ResourceId(const char* name) : ResourceId(fromCall(name)) {}

ResourceId::ResourceId(std::string name) : ResourceId(fromCall(name.c_str())) {}

ResourceId ResourceId::fromCall(const char* name)
{
    ResourceId id;
    const auto bits = reinterpret_cast<std::uintptr_t>(name);
    if (bits == 0)
        return id;
    if (bits < 0x10000) {
        id.number_ = int(bits);
        return id;
    }
    // "#123" names resource 123.
    if (name[0] == '#' && name[1] != '\0') {
        char* end = nullptr;
        const long n = std::strtol(name + 1, &end, 10);
        if (*end == '\0' && n >= 0 && n < 0x10000) {
            id.number_ = int(n);
            return id;
        }
    }
    id.name_ = upper(name);
    return id;
}

bool ResourceId::operator==(const ResourceId& other) const
{
    return number_ == other.number_ && name_ == other.name_;
}

} // namespace plt::user
