// A one-line progress bar on a terminal: the slides done out of all, the frames written and
// the time they cover. It redraws at most ten times a second, so it costs the rendering
// nothing worth measuring, and it is silent when disabled (standard error is no terminal).
#pragma once

#include <chrono>
#include <ostream>

namespace render {

class ProgressBar {
public:
    // `stage` (may be empty) comes before the bar.
    ProgressBar(std::ostream& out, bool enabled, const char* stage = "");

    // The whole the bar measures.
    void setSlides(int slides) { slides_ = slides; }

    void slideDone();
    void frameDone(long frames, long timeMs);
    // Clears the line, so that what follows starts on a clean one.
    void close();

private:
    void draw(bool now);

    std::ostream& out_;
    bool enabled_;
    const char* stage_;
    int slides_ = 1;
    int slidesDone_ = 0;
    long frames_ = 0;
    long timeMs_ = 0;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point lastDraw_{};
};

} // namespace render
