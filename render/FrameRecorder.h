// Watches the engine draw and hands every frame to a sink: the screen before anything, each
// frame step of a transition (read through the engine's frame observer, with the delay the
// step asks for), and the screen at the end of each transition when it shows something the
// last frame did not, or when it is held on screen for a while.
//
// Frame times are kept here, in one place: a frame is shown when the one before it has been
// shown for its delay. The engine runs without waiting, so the times are what a viewer would
// see, not what the rendering took.
#pragma once

#include "engine/Pacing.h"
#include "render/FrameCapture.h"
#include "render/FrameSink.h"
#include "render/ProgressBar.h"

#include <functional>
#include <string>

namespace render {

class FrameRecorder : private engine::FrameObserver {
public:
    FrameRecorder(HDC screenDc, FrameCapture& capture, FrameSink& sink, ProgressBar& progress);
    ~FrameRecorder() override;
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    // Frame 0: the screen as it is now.
    bool begin();
    // Runs `play` (which draws one transition of `effect`) with every frame step recorded,
    // then records the screen at its end, held for `holdMs`.
    bool record(int effect, int holdMs, const std::function<void()>& play);
    // Hands the screen at the end to the sink, which puts the output in place.
    bool end();

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    long frames() const { return nextIndex_ - 1; }
    long timeMs() const { return nextTimeMs_; }

private:
    void onFrame(HDC hdcTarget, int nDelay) override;
    void emit(int delayMs);
    bool fail(const std::string& message);

    HDC screenDc_;
    FrameCapture& capture_;
    FrameSink& sink_;
    ProgressBar& progress_;
    int effect_ = 0;
    long nextIndex_ = 1;
    long nextTimeMs_ = 0;
    std::string error_;
};

} // namespace render
