// The screen the user sees the top-level windows on.
#include "platform/user/Backend.h"
#include "platform/user/User.h"

SIZE GetRealScreenSize()
{
    const RECT screen = plt::user::backend().screenOf(0);
    if (screen.right > screen.left && screen.bottom > screen.top)
        return SIZE{screen.right - screen.left, screen.bottom - screen.top};
    return SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}
