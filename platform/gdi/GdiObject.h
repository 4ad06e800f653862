// The common part of every drawing object that a handle names.
//
// Lifetime rule: an object selected into a DC (selectCount > 0) cannot be deleted;
// DeleteObject fails for it. Stock objects are never deleted and are not counted as live.
#pragma once

namespace plt::gdi {

class GdiObject {
public:
    virtual ~GdiObject() = default;

    bool stock = false;
    int selectCount = 0;
};

} // namespace plt::gdi
