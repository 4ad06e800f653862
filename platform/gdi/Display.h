// The virtual screen: its kind, its framebuffer, its hardware palette and the capabilities
// it reports. Chosen once at start from the environment:
//   PELTRANO_DISPLAY       "truecolor" (default) or "palette" (256 colours, 8-bit indexes)
//   PELTRANO_SCREEN        "WIDTHxHEIGHT" of the screen, default 1024x768
//   PELTRANO_TRANSPARENCY  "1": the driver draws transparent blits (CAPS1 C1_TRANSPARENT)
#pragma once

#include "platform/gdi/PixelFormat.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SystemPalette.h"

#include <memory>

namespace plt::gdi {

enum class DisplayKind { TrueColor, Palette256 };

struct DisplayConfig {
    DisplayKind kind = DisplayKind::TrueColor;
    int width = 1024;
    int height = 768;
    bool driverTransparency = false;

    static DisplayConfig fromEnvironment();
};

class Display {
public:
    explicit Display(const DisplayConfig& config);

    const DisplayConfig& config() const { return config_; }
    bool isPaletteDevice() const { return config_.kind == DisplayKind::Palette256; }
    PixelFormat format() const { return isPaletteDevice() ? PixelFormat::Index8 : PixelFormat::Rgb32; }
    bool hasDriverTransparency() const { return config_.driverTransparency; }

    const std::shared_ptr<Surface>& screen() const { return screen_; }
    SystemPalette& systemPalette() { return systemPalette_; }
    const SystemPalette& systemPalette() const { return systemPalette_; }

    int deviceCaps(int index) const;

private:
    DisplayConfig config_;
    std::shared_ptr<Surface> screen_;
    SystemPalette systemPalette_;
};

} // namespace plt::gdi
