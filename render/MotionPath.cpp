/*
 * Fills a default path from the twelve settings, completes it for the picture's size and stores it
 * in a motion block that the object owns and frees.
 */
#include "render/MotionPath.h"

#include "demo/SlideShow.h"
#include "path/Motion.h"

#include <cstdint>

namespace render {

MotionPath::MotionPath(const BezierSettings& s, int width, int height)
    : block_(path::AllocMotion(path::MOTION_PATH, 0, 0))
{
    // Narrows to 16 bits, so a setting outside -32768 to 32767 wraps: 40000 becomes -25536.
    auto word = [](int v) { return std::int16_t(v); };
    path::PATHINFO p = path::DefaultPath();
    p.xStart = word(s[0]);
    p.yStart = word(s[1]);
    p.xMid1 = word(s[2]);
    p.yMid1 = word(s[3]);
    p.xMid2 = word(s[4]);
    p.yMid2 = word(s[5]);
    p.xEnd = word(s[6]);
    p.yEnd = word(s[7]);
    p.cxStart = word(s[8]);
    p.cyStart = word(s[9]);
    p.cxEnd = word(s[10]);
    p.cyEnd = word(s[11]);
    demo::CompleteSlidePath(p, width, height);
    path::SetMotionPath(block_, &p);
}

MotionPath::~MotionPath() { path::FreeMotion(block_); }

} // namespace render
