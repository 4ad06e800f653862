// The virtual screen the renderer draws on: a fresh display of the chosen kind and size, the
// headless window system, and one borderless window that covers the display. Its DC is the
// target of every transition, as the main window's is in the demo program.
//
// One RenderScreen at a time: opening one resets the drawing and windowing state of the
// process, and closing it leaves no window, DC or drawing object behind.
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/Display.h"

#include <memory>

namespace render {

class RenderScreen {
public:
    // nullptr when the window or its DC cannot be had (no memory for a screen this size).
    static std::unique_ptr<RenderScreen> open(const plt::gdi::DisplayConfig& config);
    ~RenderScreen();
    RenderScreen(const RenderScreen&) = delete;
    RenderScreen& operator=(const RenderScreen&) = delete;

    HWND window() const { return window_; }
    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    RenderScreen() = default;

    HWND window_ = 0;
    HDC dc_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace render
