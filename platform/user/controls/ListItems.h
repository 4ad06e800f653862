// The item list shared by list boxes and combo boxes.
//
// Rules: at most kMaxItems items (the platform's 16-bit indexes); insertion before the
// current item moves the current index with it; deleting the current item leaves none
// current.
#pragma once

#include "platform/user/ControlState.h"

#include <string>

namespace plt::user::items {

inline constexpr int kMaxItems = 32767;

// Index (16-bit, -1 = none) from a WPARAM.
inline int indexOf(WPARAM wParam)
{
    return static_cast<std::int16_t>(wParam);
}

// The new item's index; -1 when `at` is past the end, -2 when the list is full. at -1 appends;
// `sorted` ignores `at` and keeps the list in case-insensitive order.
int insert(ControlState& c, int at, std::string text, bool sorted);
// The items left, or -1 for a bad index.
int erase(ControlState& c, int index);
// The first item after `start` (-1: from the top), wrapping around, whose text starts with
// `prefix` (or equals it, when `exact`), ignoring case; -1 when none.
int find(const ControlState& c, int start, const std::string& prefix, bool exact);
bool valid(const ControlState& c, int index);

} // namespace plt::user::items
