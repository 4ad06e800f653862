// The motion block of --path: a slide's twelve Bezier settings made into a Bezier motion
// (path/Motion.h) that the engine runs after the transition, completed as the slide show
// completes a slide's path, with the whole picture as the source at both ends.
#pragma once

#include "platform/Win16Types.h"
#include "render/RenderOptions.h"

namespace render {

class MotionPath {
public:
    // No block: nothing to free, and the transition has no motion.
    MotionPath() = default;
    // A block for a picture of width x height; block() is 0 when memory fails.
    MotionPath(const BezierSettings& settings, int width, int height);
    ~MotionPath();
    MotionPath(const MotionPath&) = delete;
    MotionPath& operator=(const MotionPath&) = delete;

    HGLOBAL block() const { return block_; }

private:
    HGLOBAL block_ = 0;
};

} // namespace render
