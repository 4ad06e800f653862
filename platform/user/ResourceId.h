// The name of a resource: a number (MAKEINTRESOURCE, "#123") or a string compared without
// regard to case, as the platform looks resources up.
#pragma once

#include "platform/Win16Types.h"

#include <string>

namespace plt::user {

class ResourceId {
public:
    ResourceId() = default;
    ResourceId(int id) : number_(id) {} // NOLINT: tables write plain numbers
    ResourceId(const char* name);       // NOLINT: and plain names
    ResourceId(std::string name);

    // A name as the calls receive it: MAKEINTRESOURCE(n), "#n" or a string; an empty
    // ResourceId for nullptr.
    static ResourceId fromCall(const char* name);

    bool isNumber() const { return number_ >= 0; }
    int number() const { return number_; }
    const std::string& name() const { return name_; }
    bool empty() const { return number_ < 0 && name_.empty(); }

    bool operator==(const ResourceId& other) const;

private:
    int number_ = -1;
    std::string name_; // upper case
};

} // namespace plt::user
