// One rendering, from the screen to the output: the virtual screen, the frame capture, the
// output, the progress bar and the recorder that joins them, opened together and closed in
// reverse order. The picture palette the drawing leaves behind is deleted at the close, so
// a session leaves no drawing object alive.
#pragma once

#include "render/FrameCapture.h"
#include "render/FrameRecorder.h"
#include "render/FrameSink.h"
#include "render/Outputs.h"
#include "render/ProgressBar.h"
#include "render/RenderOptions.h"
#include "render/RenderResult.h"
#include "render/RenderScreen.h"

#include <memory>
#include <ostream>

namespace render {

// Where a run reports: --help goes to out, messages and the progress bar to err.
struct RenderIo {
    std::ostream& out;
    std::ostream& err;
    bool progressBar = false; // err is a terminal
    // A sink of the caller's that takes the frames in place of the one --out names (a program
    // that renders into memory); the caller keeps it alive until the rendering returns.
    FrameSink* sink = nullptr;
    // Where the progress bar goes when not to err, and the word before it: the first of a
    // GIF's two renderings keeps its messages to itself but shows how far it has come.
    std::ostream* progress = nullptr;
    const char* stage = "";
};

// The client area of the demo program's main window on the screen the environment chooses
// (PELTRANO_SCREEN): where the slides of a show are placed, and so the renderer's screen
// when --size does not give one.
ScreenSize programClientArea();

class RenderSession {
public:
    // The session for a screen of `size`, or nullptr with `result` telling why.
    static std::unique_ptr<RenderSession> open(const RenderOptions& options, ScreenSize size, RenderIo& io,
        RenderResult& result, const RenderPass& pass = {});
    ~RenderSession();
    RenderSession(const RenderSession&) = delete;
    RenderSession& operator=(const RenderSession&) = delete;

    HDC dc() const { return screen_->dc(); }
    HWND window() const { return screen_->window(); }
    RenderScreen& screen() { return *screen_; }
    FrameRecorder& recorder() { return *recorder_; }
    ProgressBar& progress() { return progress_; }

    // The output put in place, or why it could not be.
    RenderResult finish();
    // The recorder's failure as a result (the output could not be written).
    RenderResult recorderFailure() const;

private:
    RenderSession(const RenderIo& io, bool progressBar);

    // Declared in the order they are made: the recorder goes first, the screen last.
    std::unique_ptr<RenderScreen> screen_;
    FrameCapture capture_;
    std::unique_ptr<FrameSink> sink_;
    ProgressBar progress_;
    std::unique_ptr<FrameRecorder> recorder_;
};

} // namespace render
