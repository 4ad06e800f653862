// Where the frames of a rendering go: a folder of pictures, one picture, or an animation.
//
// Calling order: begin once with the screen before anything is drawn, frame for every frame
// shown after it that shows() accepts, then end once with the screen at the end. Nothing appears under the output's
// final name before end succeeds; a sink destroyed before that removes what it wrote. After
// a call fails, error() says why in one line and no further call is made.
#pragma once

#include "render/FrameImage.h"

#include <string>
#include <utility>

namespace render {

// A frame's place in the rendering. Frame 0 is the screen before; frames are numbered from
// 1 in the order they are shown. A frame is shown at timeMs, for delayMs (the wait the
// engine asks for after it, or the hold at a show's slide), so the next frame's timeMs is
// this one's timeMs + delayMs.
struct FrameStep {
    long index = 0;
    int delayMs = 0;
    long timeMs = 0;
    int effect = 0;
};

class FrameSink {
public:
    virtual ~FrameSink() = default;

    virtual bool begin(const FrameImage& screen) = 0;
    // Whether a frame with this place appears in the output at all. One that does not is
    // neither read from the screen nor handed to frame(): an animation at a fixed frame rate
    // shows only the frames its sampling instants fall on, however many steps an effect has.
    // Asked on the drawing thread while the other calls run on the sink's own thread
    // (FramePipeline), so it reads nothing that they change.
    virtual bool shows(const FrameStep&) const { return true; }
    // Whether the calls read the pixels of the images they are handed. One that reads none
    // (a list of frame times) is called on the drawing thread, in the same order.
    virtual bool readsPixels() const { return true; }
    virtual bool frame(const FrameImage& image, const FrameStep& step) = 0;
    // `screen` is the screen at the end, `totalMs` the time the last frame ends.
    virtual bool end(const FrameImage& screen, long totalMs) = 0;

    const std::string& error() const { return error_; }

protected:
    bool fail(std::string message)
    {
        error_ = std::move(message);
        return false;
    }

private:
    std::string error_;
};

} // namespace render
