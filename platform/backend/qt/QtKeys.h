// Qt's keys as the platform's virtual keys.
#pragma once

#include "platform/Win16Types.h"

namespace plt::backend {

// 0 for a key the platform has no virtual key for.
WPARAM virtualKeyOf(int qtKey);

} // namespace plt::backend
