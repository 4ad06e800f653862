// The screen the user sees the top-level windows on.
#include "platform/user/Backend.h"
#include "platform/user/User.h"

SIZE GetRealScreenSize()
{
    if (const std::optional<SIZE> size = plt::user::backend().screenSize(); size && size->cx > 0 && size->cy > 0)
        return *size;
    return SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}
