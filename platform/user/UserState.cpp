#include "platform/user/UserState.h"

#include "platform/gdi/GdiState.h"
#include "platform/user/Backend.h"
#include "platform/user/DdeLink.h"
#include "platform/user/Internal.h"

#include <atomic>
#include <cctype>
#include <chrono>

namespace plt::user {

namespace {

std::unique_ptr<UserState>& instance()
{
    static std::unique_ptr<UserState> state;
    return state;
}

std::atomic<std::thread::id>& guiThread()
{
    static std::atomic<std::thread::id> id{};
    return id;
}

} // namespace

UserState::UserState()
{
    for (int shape = 0; shape < int(systemCursors.size()); ++shape) {
        auto c = std::make_unique<Cursor>();
        c->shape = CursorShape(shape);
        c->system = true;
        systemCursors[std::size_t(shape)] = cursors.insert(std::move(c));
    }
    cursor = systemCursors[0];
    listenForPaletteChanges();
    for (auto& icon : systemIcons) {
        auto i = std::make_unique<Icon>();
        i->system = true;
        i->image.pixels.assign(std::size_t(i->image.width) * std::size_t(i->image.height), IconImage::kTransparent);
        icon = icons.insert(std::move(i));
    }
    joinDdeOnAtomUse();
}

UserState& userState()
{
    std::unique_ptr<UserState>& state = instance();
    if (!state) {
        std::thread::id none{};
        guiThread().compare_exchange_strong(none, std::this_thread::get_id());
        state = std::make_unique<UserState>();
    }
    return *state;
}

void resetUser()
{
    closeDde();
    std::unique_ptr<UserState>& state = instance();
    if (state) {
        UserState& s = *state;
        // Children first, so a backend never sees a child outlive its parent.
        std::vector<HWND> order;
        s.windows.forEach([&](std::uint16_t hwnd, const Window&) { order.push_back(hwnd); });
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            if (Window* w = s.window(*it); w && !w->remote)
                backend().destroyWindow(*it);
            if (Window* w = s.window(*it))
                releaseWindowDcs(*w);
        }
    }
    guiThread() = std::this_thread::get_id();
    state = std::make_unique<UserState>();
    state->presentedPaletteSerial = plt::gdi::gdiState().display.systemPalette().serial();
    messageQueue().clear();
}

MessageQueue& messageQueue()
{
    static MessageQueue queue;
    return queue;
}

bool isGuiThread()
{
    const std::thread::id id = guiThread().load();
    return id == std::thread::id{} || id == std::this_thread::get_id();
}

std::size_t liveUserObjects(ObjectKind kind)
{
    UserState& s = userState();
    switch (kind) {
    case ObjectKind::Window: return s.windows.live() - remoteWindowCount(); // stand-ins are not the program's
    case ObjectKind::Menu: return s.menus.live();
    case ObjectKind::Icon: return s.icons.live() - s.systemIcons.size();
    case ObjectKind::Cursor: return s.cursors.live() - s.systemCursors.size();
    default: return 0;
    }
}

std::string upperCase(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool equalsIgnoreCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

DWORD tickCount()
{
    using namespace std::chrono;
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace plt::user
