#include "render/FrameRecorder.h"

#include <algorithm>

namespace render {

FrameRecorder::FrameRecorder(HDC screenDc, FrameCapture& capture, FrameSink& sink, ProgressBar& progress)
    : screenDc_(screenDc), capture_(capture), sink_(sink), progress_(progress)
{
}

FrameRecorder::~FrameRecorder() { engine::SetFrameObserver(nullptr); }

bool FrameRecorder::fail(const std::string& message)
{
    if (error_.empty())
        error_ = message;
    return false;
}

bool FrameRecorder::begin()
{
    if (!capture_.capture(screenDc_))
        return fail("cannot read the screen");
    return sink_.begin(capture_.current()) || fail(sink_.error());
}

void FrameRecorder::emit(int delayMs)
{
    const FrameStep step{nextIndex_, delayMs, nextTimeMs_, effect_};
    if (!sink_.frame(capture_.current(), step)) {
        fail(sink_.error());
        return;
    }
    ++nextIndex_;
    nextTimeMs_ += delayMs;
    progress_.frameDone(frames(), nextTimeMs_);
}

// The screen read is the window's own DC rather than hdcTarget: every DC of the window draws
// into the same framebuffer, and this one has no mapping or clipping of the effect's.
void FrameRecorder::onFrame(HDC, int nDelay)
{
    if (failed())
        return; // the engine cannot be stopped from here; the rest of the frames go nowhere
    const int delayMs = std::max(nDelay, 0); // a negative delay waits no time
    if (!sink_.shows(FrameStep{nextIndex_, delayMs, nextTimeMs_, effect_})) {
        // Not in the output: the screen is not read, only the time goes on.
        nextTimeMs_ += delayMs;
        progress_.frameDone(frames(), nextTimeMs_);
        return;
    }
    if (!capture_.capture(screenDc_)) {
        fail("cannot read the screen");
        return;
    }
    emit(delayMs);
}

bool FrameRecorder::record(int effect, int holdMs, const std::function<void()>& play)
{
    if (failed())
        return false;
    effect_ = effect;
    engine::SetFrameObserver(this);
    play();
    engine::SetFrameObserver(nullptr);
    if (failed())
        return false;
    if (!capture_.capture(screenDc_))
        return fail("cannot read the screen");
    if (holdMs > 0 || !capture_.sameAsPrevious())
        emit(holdMs);
    return !failed();
}

bool FrameRecorder::end()
{
    if (failed())
        return false;
    return sink_.end(capture_.current(), nextTimeMs_) || fail(sink_.error());
}

} // namespace render
