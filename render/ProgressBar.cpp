#include "render/ProgressBar.h"

#include <cstdio>
#include <string>

namespace render {

namespace {

constexpr int kBarWidth = 30;
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

} // namespace

ProgressBar::ProgressBar(std::ostream& out, bool enabled, const char* stage)
    : out_(out), enabled_(enabled), stage_(stage)
{
}

void ProgressBar::slideDone()
{
    ++slidesDone_;
    draw(true);
}

void ProgressBar::frameDone(long frames, long timeMs)
{
    frames_ = frames;
    timeMs_ = timeMs;
    draw(false);
}

void ProgressBar::draw(bool now)
{
    if (!enabled_)
        return;
    const auto time = std::chrono::steady_clock::now();
    if (!now && drawn_ && time - lastDraw_ < kRedrawEvery)
        return;
    lastDraw_ = time;
    drawn_ = true;
    const int filled = slides_ > 0 ? slidesDone_ * kBarWidth / slides_ : 0;
    char line[160];
    std::snprintf(line, sizeof line, "\r%s[%s%s] %d/%d  %ld frames  %ld.%01ld s ", stage_, std::string(std::size_t(filled), '#').c_str(),
        std::string(std::size_t(kBarWidth - filled), '.').c_str(), slidesDone_, slides_, frames_, timeMs_ / 1000,
        timeMs_ % 1000 / 100);
    out_ << line << std::flush;
}

void ProgressBar::close()
{
    if (enabled_ && drawn_)
        out_ << "\r\033[K" << std::flush;
    drawn_ = false;
}

} // namespace render
