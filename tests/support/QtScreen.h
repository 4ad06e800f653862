// The start of every Qt window test: a fresh true-colour screen of the given size whose
// windows Qt shows, and no resources registered yet.
#pragma once

#include "platform/backend/qt/QtBackend.h"
#include "platform/gdi/GdiState.h"
#include "platform/user/Resources.h"

namespace testsupport {

inline void StartQtScreen(int width, int height)
{
    plt::gdi::DisplayConfig config;
    config.width = width;
    config.height = height;
    plt::gdi::resetGdi(config);
    plt::user::useQtBackend();
    plt::user::clearResources();
}

} // namespace testsupport
