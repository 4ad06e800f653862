// The animated previews of the effect pages, rendered by the renderer's own transition code
// on the headless display: every effect with its default grain, subgrain and delay, bringing
// one built-in picture in over another, each painted at the preview's size.
#pragma once

#include "tools/help-writer/EffectPages.h"

#include <filesystem>
#include <string>

namespace help_writer {

constexpr int kPreviewWidth = 160;
constexpr int kPreviewHeight = 120;

// Paints the two pictures into `workDirectory`, then writes PreviewFileName(n) for every
// effect n into `folder`, on a palette display for the effects that need one. False, with
// `error`, when a picture, a rendering or a file fails.
bool WritePreviews(const std::filesystem::path& folder, const std::filesystem::path& workDirectory,
    const EffectProse& prose, std::string& error);

} // namespace help_writer
