// Reading and replacing one attribute of a DC's state: the shape of most Get/Set calls.
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/GdiState.h"

#include <utility>

namespace plt::gdi {

// The attribute, or `failure` for a handle that names no DC.
template <class T>
T getAttribute(HDC hdc, T DcState::*field, T failure)
{
    DeviceContext* dc = gdiState().dcs.get(hdc);
    return dc ? dc->state().*field : failure;
}

// Replaces the attribute and returns its old value, or `failure` for a bad handle.
template <class T>
T setAttribute(HDC hdc, T DcState::*field, T value, T failure)
{
    DeviceContext* dc = gdiState().dcs.get(hdc);
    return dc ? std::exchange(dc->state().*field, value) : failure;
}

} // namespace plt::gdi
