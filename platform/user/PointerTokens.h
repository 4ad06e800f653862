// Pointers in a 32-bit lParam.
//
// Rules:
// - a ScopedPointerToken registers one pointer on the calling thread for its own lifetime,
//   which is exactly one call (SendMessage, DialogBoxParam, CreateWindow ...); scopes nest;
// - the null pointer is token 0 and is not registered;
// - tokens are never reused within 2^28 registrations, so a token kept past its scope (or any
//   other number) resolves to nullptr rather than to memory that is gone.
#pragma once

#include "platform/Win16Types.h"

namespace plt::user {

class ScopedPointerToken {
public:
    explicit ScopedPointerToken(const void* pointer);
    ~ScopedPointerToken();
    ScopedPointerToken(const ScopedPointerToken&) = delete;
    ScopedPointerToken& operator=(const ScopedPointerToken&) = delete;

    LPARAM token() const { return token_; }

private:
    LPARAM token_ = 0;
};

// The pointer a live token stands for; nullptr for 0 or anything else.
void* pointerOfToken(LPARAM token);

} // namespace plt::user
