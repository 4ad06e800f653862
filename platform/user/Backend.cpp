/*
 * Owns the one current Backend, headless until setBackend() swaps it and resets the core's user
 * state.
 */
#include "platform/user/Backend.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/user/UserState.h"

#include <atomic>

namespace plt::user {

namespace {

std::unique_ptr<Backend>& current()
{
    // Made on first use, so a static whose constructor calls backend(), like LinkState, is
    // destroyed before it.
    static std::unique_ptr<Backend> b = std::make_unique<plt::backend::HeadlessBackend>();
    return b;
}

} // namespace

RECT Backend::screenOf(HWND)
{
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

Backend& backend()
{
    return *current();
}

void setBackend(std::unique_ptr<Backend> replacement)
{
    // Null changes nothing, which keeps backend() able to dereference.
    if (!replacement)
        return;
    // The windows belong to the old backend's natives; start without them.
    resetUser();
    // Destroys the old backend, ending references obtained from backend().
    current() = std::move(replacement);
}

void useHeadlessBackend()
{
    setBackend(std::make_unique<plt::backend::HeadlessBackend>());
}

} // namespace plt::user

namespace plt::backend {

HeadlessBackend* headlessBackend()
{
    // Null while another kind of backend is installed.
    return dynamic_cast<HeadlessBackend*>(&plt::user::backend());
}

} // namespace plt::backend
