// Turns frames of any duration into a constant frame rate. Output frame j covers the time
// [j / fps, (j + 1) / fps) and shows the last input frame that started before it ends:
// frames closer together than 1 / fps merge into the last of them, and a long frame repeats.
// The last input frame is always shown, at least once, so the screen at the end is the
// animation's last picture.
//
// Times are whole milliseconds from the first frame; the arithmetic is exact (no rounding
// drift over long shows).
#pragma once

namespace render {

class FrameTimeline {
public:
    explicit FrameTimeline(int fps) : fps_(fps) {}

    // A new input frame starts at `startMs` (never before the one before it): how many output
    // frames the previous input frame fills before it. The new frame becomes the one held.
    long advance(long startMs);
    // Whether an input frame shown from `startMs` for `durationMs` fills any output frame when
    // another input frame follows it: false when it lies between two sampling instants, so
    // that leaving it out changes nothing.
    bool shows(long startMs, long durationMs) const
    {
        return (startMs + durationMs) * fps_ / 1000 > startMs * fps_ / 1000;
    }
    // The last input frame ends at `endMs`: how many output frames it fills (at least one,
    // counting those it filled before when `shownBefore`).
    long finish(long endMs, bool shownBefore = false);

    int fps() const { return fps_; }
    long outputFrames() const { return emitted_; }

private:
    int fps_;
    long emitted_ = 0;
};

} // namespace render
