// The values the programs' command lines take, read strictly: a whole number within a range,
// seconds with up to three decimals, a colour written RRGGBB or #RRGGBB.
#pragma once

#include "platform/Win16Types.h"

#include <optional>
#include <string_view>

namespace demo {

constexpr int kMaxOptionSecondsMs = 3600 * 1000;

// A decimal number within [low, high], with nothing before or after it.
std::optional<int> parseInt(std::string_view s, int low, int high);

// "S", "S.F", "S.FF" or "S.FFF" seconds as milliseconds within [lowMs, highMs].
std::optional<int> parseSeconds(std::string_view s, int lowMs, int highMs);

// "RRGGBB" or "#RRGGBB", as a COLORREF (red in the low byte).
std::optional<COLORREF> parseColor(std::string_view s);

} // namespace demo
