// Watches the engine draw and hands every frame to a sink: the screen before anything, each
// frame step of a transition (read through the engine's frame observer, with the delay the
// step asks for), and the screen at the end of each transition when it shows something the
// last frame did not, or when it is held on screen for a while.
//
// Frame times are kept here, in one place: a frame is shown when the one before it has been
// shown for its delay. The engine runs without waiting, so the times are what a viewer would
// see, not what the rendering took.
//
// The screen is read only for the frames the sink shows, into the ring of a FramePipeline:
// the sink works on its own thread while the engine draws on. For a sink that reads no pixels
// (a list of frame times) the screen is not read whole at all: a ScreenMirror keeps the last
// frame by copying what was drawn since, enough to tell whether a transition's end is new.
#pragma once

#include "engine/Pacing.h"
#include "render/FrameCapture.h"
#include "render/FramePipeline.h"
#include "render/FrameSink.h"
#include "render/ProgressBar.h"
#include "render/ScreenMirror.h"

#include <functional>
#include <optional>
#include <string>

namespace render {

class FrameRecorder : private engine::FrameObserver {
public:
    FrameRecorder(FrameCapture& capture, FrameSink& sink, ProgressBar& progress);
    ~FrameRecorder() override;
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    // The frame buffers for the capture's size; false when there is no memory for them.
    bool open();
    // Frame 0: the screen as it is now.
    bool begin();
    // Runs `play` (which draws one transition of `effect`) with every frame step recorded
    // for the delay the engine gives it, then records the screen at its end, held for `holdMs`.
    bool record(int effect, int holdMs, const std::function<void()>& play);
    // As record, for a showing that may find nothing to show: `play` returns the hold, or
    // nothing when it drew nothing, and no frame of its end is recorded then.
    bool recordIfShown(int effect, const std::function<std::optional<int>()>& play);
    // Hands the screen at the end to the sink, which puts the output in place.
    bool end();

    bool failed() const { return !error_.empty() || pipeline_.failed(); }
    std::string error() const { return error_.empty() ? pipeline_.error() : error_; }
    long frames() const { return nextIndex_ - 1; }
    long timeMs() const { return nextTimeMs_; }

private:
    void onFrame(HDC hdcTarget, int nDelay) override;
    void emit(int delayMs);
    bool fail(const std::string& message);
    // Reads the screen as the next frame: into the ring's next buffer, or for a sink that
    // reads no pixels into the mirror.
    void capture();
    // Whether the screen shows a frame other than the last one handed on; after it, the
    // screen is read as the next frame.
    bool changedSinceLast();

    FrameCapture& capture_;
    FrameSink& sink_;
    ProgressBar& progress_;
    FramePipeline pipeline_;
    ScreenMirror mirror_;
    bool readsPixels_;
    int effect_ = 0;
    long nextIndex_ = 1;
    long nextTimeMs_ = 0;
    std::string error_;
};

} // namespace render
