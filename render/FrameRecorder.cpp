#include "render/FrameRecorder.h"

#include <algorithm>
#include <cstring>

namespace render {

FrameRecorder::FrameRecorder(FrameCapture& capture, FrameSink& sink, ProgressBar& progress)
    : capture_(capture), sink_(sink), progress_(progress), pipeline_(sink), mirror_(capture),
      readsPixels_(sink.readsPixels())
{
}

FrameRecorder::~FrameRecorder() { engine::SetFrameObserver(nullptr); }

bool FrameRecorder::open()
{
    return pipeline_.open(capture_.width(), capture_.height()) && (readsPixels_ || mirror_.open());
}

bool FrameRecorder::fail(const std::string& message)
{
    if (error_.empty())
        error_ = message;
    return false;
}

void FrameRecorder::capture()
{
    if (readsPixels_)
        capture_.capture(pipeline_.next());
    else
        mirror_.update();
}

bool FrameRecorder::changedSinceLast()
{
    if (!readsPixels_) {
        if (mirror_.same())
            return false;
        mirror_.update();
        return true;
    }
    capture();
    const std::span<const std::uint8_t> last = pipeline_.last();
    const std::span<std::uint8_t> now = pipeline_.next();
    return last.empty() || std::memcmp(now.data(), last.data(), now.size()) != 0;
}

bool FrameRecorder::begin()
{
    capture();
    return pipeline_.begin();
}

void FrameRecorder::emit(int delayMs)
{
    pipeline_.frame(FrameStep{nextIndex_, delayMs, nextTimeMs_, effect_});
    ++nextIndex_;
    nextTimeMs_ += delayMs;
    progress_.frameDone(frames(), nextTimeMs_);
}

// The screen read is the display's framebuffer rather than hdcTarget: every DC of the window
// draws into it, and it has no mapping or clipping of the effect's.
void FrameRecorder::onFrame(HDC, int nDelay)
{
    if (failed())
        return; // the engine cannot be stopped from here; the rest of the frames go nowhere
    const int delayMs = std::max(nDelay, 0);
    if (!sink_.shows(FrameStep{nextIndex_, delayMs, nextTimeMs_, effect_})) {
        // Not in the output: the screen is not read, only the time goes on.
        nextTimeMs_ += delayMs;
        progress_.frameDone(frames(), nextTimeMs_);
        return;
    }
    capture();
    emit(delayMs);
}

bool FrameRecorder::record(int effect, int holdMs, const std::function<void()>& play)
{
    return recordIfShown(effect, [&] {
        play();
        return std::optional<int>(holdMs);
    });
}

bool FrameRecorder::recordIfShown(int effect, const std::function<std::optional<int>()>& play)
{
    if (failed())
        return false;
    effect_ = effect;
    engine::SetFrameObserver(this);
    const std::optional<int> holdMs = play();
    engine::SetFrameObserver(nullptr);
    if (failed())
        return false;
    if (!holdMs)
        return true;
    // An end held on screen is a frame of its own; one held for no time is a frame only when
    // it shows something the last frame did not.
    if (*holdMs > 0) {
        capture();
        emit(*holdMs);
    } else if (changedSinceLast()) {
        emit(0);
    }
    return !failed();
}

bool FrameRecorder::end()
{
    if (failed())
        return false;
    capture();
    return pipeline_.end(nextTimeMs_);
}

} // namespace render
