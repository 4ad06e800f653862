#include "render/RenderScreen.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/kernel/Module.h"
#include "platform/user/Backend.h"
#include "platform/user/Resources.h"
#include "platform/user/User.h"
#include "platform/user/UserState.h"
#include "resources/pltdemo/PltdemoResources.h"

namespace render {

namespace {

constexpr const char* kClassName = "PeltranoRenderScreen";

} // namespace

std::unique_ptr<RenderScreen> RenderScreen::open(const plt::gdi::DisplayConfig& config)
{
    plt::gdi::resetGdi(config);
    if (!plt::gdi::gdiState().display.screen())
        return nullptr;
    plt::user::useHeadlessBackend();
    plt::user::resetUser();
    const HINSTANCE instance = plt::kernel::programInstance();
    // The slide show names effects and reads its texts from the program's string table.
    plt::user::registerResources(instance, resources::pltdemoResources());

    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kClassName;
    // No background brush: nothing but the renderer and the transitions draws on the screen.
    if (!RegisterClass(&wc))
        return nullptr;
    std::unique_ptr<RenderScreen> screen(new RenderScreen);
    screen->width_ = config.width;
    screen->height_ = config.height;
    screen->window_ = CreateWindow(kClassName, "peltrano-render", WS_POPUP | WS_VISIBLE, 0, 0, config.width,
        config.height, 0, 0, instance, nullptr);
    screen->dc_ = screen->window_ ? GetDC(screen->window_) : 0;
    if (!screen->dc_)
        return nullptr;
    return screen;
}

RenderScreen::~RenderScreen()
{
    if (dc_)
        ReleaseDC(window_, dc_);
    if (window_)
        DestroyWindow(window_);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    }
    UnregisterClass(kClassName, plt::kernel::programInstance());
}

} // namespace render
