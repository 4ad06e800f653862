// The motion after a transition, seen on the test window: where the picture goes, what the
// screen shows behind it, how the frames are paced and how a stop ends it.
#include "EngineTestSupport.h"

#include "engine/TransInfo.h"
#include "path/Motion.h"
#include "platform/kernel/Kernel.h"

#include <cstdint>
#include <algorithm>
#include <functional>
#include <string>
#include <initializer_list>
#include <optional>
#include <vector>

using namespace enginetest;
using namespace engine;

namespace {

constexpr COLORREF kPicture = RGB(255, 0, 0);
constexpr COLORREF kHole = RGB(255, 0, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The old screen: a colour of its own for every pixel, never the picture's red.
COLORREF patternAt(int x, int y) { return RGB(x, y, (x * 7 + y) & 255); }

struct Rect {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

void fill(HDC dc, RECT area, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

// Records each frame's delay and calls a function at each frame.
struct FrameHook : FrameObserver {
    std::function<void(int)> onEach;
    int frames = 0;
    std::vector<int> delays;
    void onFrame(HDC, int nDelay) override
    {
        ++frames;
        delays.push_back(nDelay);
        if (onEach)
            onEach(frames);
    }
};

class MotionTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        measureAndPaint();
        picture.emplace(40, 30, false);
    }
    void TearDown() override
    {
        picture.reset();
        TRANSSTATUS = TS_RUNNING; // global: a stopped motion must not leak into the next test
        EngineTest::TearDown();
    }
    // The bounding box of the picture's red and blue on the window (right, bottom exclusive).
    Rect pictureBox()
    {
        Rect box{width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (GetPixel(dc, x, y) == kPicture || GetPixel(dc, x, y) == kBlue) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
        return box;
    }
    void measureAndPaint()
    {
        RECT client{};
        GetClientRect(window, &client);
        width = client.right;
        height = client.bottom;
        paintPattern();
    }
    void paintPattern()
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                SetPixel(dc, x, y, patternAt(x, y));
    }
    // The effect-0 request of the fixture: the 40 x 30 red picture lands at (10, 20).
    TRANSINFO request(HDC source, HGLOBAL motion) const { return EngineTest::request(0, source, motion); }
    static HGLOBAL positions(int type, std::initializer_list<std::vector<int>> entries)
    {
        const HGLOBAL block = path::AllocMotion(type, 0, int(entries.size()));
        auto* words = static_cast<std::int16_t*>(GlobalLock(block));
        int at = 3;
        for (const auto& e : entries)
            for (int v : e)
                words[at++] = std::int16_t(v);
        GlobalUnlock(block);
        return block;
    }
    // The window shows the old screen except `colour` inside `place`.
    void expectScreen(Rect place, const char* when, COLORREF colour = kPicture)
    {
        int wrong = 0;
        for (int y = 0; y < height && wrong < 5; ++y)
            for (int x = 0; x < width && wrong < 5; ++x) {
                const COLORREF want = place.contains(x, y) ? colour : patternAt(x, y);
                if (GetPixel(dc, x, y) != want) {
                    ADD_FAILURE() << when << ": pixel (" << x << ", " << y << ") is " << std::hex
                                  << GetPixel(dc, x, y) << ", not " << want;
                    ++wrong;
                }
            }
    }
    std::optional<MemoryDc> picture;
    int width = 0, height = 0; // the window's client area
    FrameHook hook;
};

TEST_F(MotionTest, PositionsMoveThePictureAndPutTheOldScreenBack)
{
    fill(picture->dc, {0, 0, 40, 30}, kPicture);
    // Overlapping moves, a 3-pixel move right from a place not on a multiple of 8, and a
    // place partly left of the window.
    const HGLOBAL block = positions(path::MOTION_POSITIONS, {{5, 30, 35}, {6, 13, 35}, {7, 16, 35}, {8, -3, 60}, {9, 100, 50}});
    const std::vector<Rect> drawn = {{10, 20, 50, 50}, {30, 35, 70, 65}, {13, 35, 53, 65}, {16, 35, 56, 65}, {0, 60, 37, 90}};
    hook.onEach = [&](int frame) {
        if (frame <= int(drawn.size()))
            expectScreen(drawn[size_t(frame - 1)], ("frame " + std::to_string(frame)).c_str());
    };
    SetFrameObserver(&hook);
    PlayTransition(request(picture->dc, block));
    EXPECT_EQ(hook.delays, (std::vector<int>{5, 6, 7, 8, 9})) << "each entry paces its own step";
    expectScreen({100, 50, 140, 80}, "after the motion");
    EXPECT_EQ(TRANSSTATUS, TS_RUNNING);
    EXPECT_EQ(GetPixel(picture->dc, 0, 0), kPicture) << "the picture is back in its DC";
    path::FreeMotion(block);
}

TEST_F(MotionTest, SizesScaleThePictureAndAZeroWidthRemovesIt)
{
    fill(picture->dc, {0, 0, 40, 30}, kPicture);
    // Growing, the same size, removed, then shown again from the place it left.
    const HGLOBAL block = positions(path::MOTION_POSITIONS_SIZES,
        {{0, 60, 40, 80, 60}, {0, 70, 50, 80, 60}, {0, 70, 50, 0, 60}, {0, 20, 100, 20, 15}});
    const std::vector<Rect> drawn = {{10, 20, 50, 50}, {60, 40, 140, 100}, {70, 50, 150, 110}, {0, 0, 0, 0}};
    hook.onEach = [&](int frame) {
        if (frame <= int(drawn.size()))
            expectScreen(drawn[size_t(frame - 1)], ("frame " + std::to_string(frame)).c_str());
    };
    SetFrameObserver(&hook);
    PlayTransition(request(picture->dc, block));
    expectScreen({20, 100, 40, 115}, "after the motion");
    path::FreeMotion(block);
}

TEST_F(MotionTest, AGivenBackgroundIsWhatTheFirstMovePutsBackAndStaysTheCallers)
{
    fill(picture->dc, {0, 0, 40, 30}, kPicture);
    const HBITMAP given = CreateCompatibleBitmap(dc, 40, 30);
    HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(memory, given);
    fill(memory, {0, 0, 40, 30}, RGB(0, 255, 0));
    SelectObject(memory, old); // the motion needs it selected in no DC
    DeleteDC(memory);
    const HGLOBAL block = path::AllocMotion(path::MOTION_POSITIONS, 0, 1);
    auto* words = static_cast<std::int16_t*>(GlobalLock(block));
    words[1] = std::int16_t(given);
    words[3] = 0;
    words[4] = 100;
    words[5] = 50;
    GlobalUnlock(block);
    PlayTransition(request(picture->dc, block));
    EXPECT_EQ(GetPixel(dc, 10, 20), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 49, 49), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 100, 50), kPicture);
    EXPECT_NE(DeleteObject(given), 0) << "the caller's bitmap is still the caller's";
    path::FreeMotion(block);
}

TEST_F(MotionTest, OtherTypesMoveNothing)
{
    fill(picture->dc, {0, 0, 40, 30}, kPicture);
    for (int type : {path::MOTION_BACKGROUND, 5}) {
        paintPattern();
        const HGLOBAL block = positions(path::MOTION_POSITIONS, {{0, 100, 50}});
        auto* words = static_cast<std::int16_t*>(GlobalLock(block));
        words[0] = std::int16_t(type);
        GlobalUnlock(block);
        SetFrameObserver(&hook);
        hook.frames = 0;
        PlayTransition(request(picture->dc, block));
        EXPECT_EQ(hook.frames, 0) << type;
        expectScreen({10, 20, 50, 50}, type == 5 ? "type 5" : "type 2");
        path::FreeMotion(block);
    }
}

class PathTest : public MotionTest {
protected:
    // From the centre (0, 0) to (120, 120) on a straight line, 20 x 20 growing to 40 x 40,
    // from the whole picture to its right (blue) half.
    HGLOBAL diagonal()
    {
        path::PATHINFO p{};
        p.nStepDelay = 7;
        p.nMinMove = 12;
        p.xMid1 = p.yMid1 = 40;
        p.xMid2 = p.yMid2 = 80;
        p.xEnd = p.yEnd = 120;
        p.cxStart = p.cyStart = 20;
        p.cxSrcStart = 40;
        p.xSrcEnd = 20;
        p.cxSrcEnd = 20;
        p.cySrcStart = p.cySrcEnd = 30;
        p.cxEnd = p.cyEnd = 40;
        const HGLOBAL block = path::AllocMotion(path::MOTION_PATH, 0, 0);
        path::SetMotionPath(block, &p);
        return block;
    }
    void SetUp() override
    {
        MotionTest::SetUp();
        fill(picture->dc, {0, 0, 20, 30}, kPicture);
        fill(picture->dc, {20, 0, 40, 30}, kBlue);
    }
};

TEST_F(PathTest, ThePictureFollowsThePathInStepsAndEndsOnTheLastPoint)
{
    const HGLOBAL block = diagonal();
    std::vector<Rect> boxes;
    hook.onEach = [&](int frame) {
        if (frame <= 3)
            boxes.push_back(pictureBox());
    };
    SetFrameObserver(&hook);
    PlayTransition(request(picture->dc, block));
    ASSERT_GE(boxes.size(), 3u);
    // The start place is centred on (0, 0); the first move waits until the centre is 12
    // pixels from (-1, -1): (11, 11) at 21 x 21.
    EXPECT_EQ(boxes[0].right, 10);
    EXPECT_EQ(boxes[0].bottom, 10);
    EXPECT_EQ(boxes[1].left, 1);
    EXPECT_EQ(boxes[1].right, 22);
    EXPECT_EQ(boxes[1].bottom, 22);
    EXPECT_GE(boxes[2].left, 1 + 11) << "the next drawing waits for 12 more pixels";
    for (int d : hook.delays)
        EXPECT_EQ(d, 7);
    // The source rectangles are the whole picture's, not the start-size copy's.
    expectScreen({100, 100, 140, 140}, "after the motion", kBlue);
    path::FreeMotion(block);
}

TEST_F(PathTest, AStopEndsTheMotionWithoutTheLastStep)
{
    const HGLOBAL block = diagonal();
    hook.onEach = [](int frame) {
        if (frame == 2) // the first move is on the screen
            StopTransition();
    };
    SetFrameObserver(&hook);
    PlayTransition(request(picture->dc, block));
    EXPECT_EQ(TRANSSTATUS, TS_STOPPED);
    EXPECT_EQ(hook.frames, 2);
    const Rect box = pictureBox();
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.right, 22) << "the picture stays where the first move put it";
    EXPECT_EQ(GetPixel(dc, 120, 120), patternAt(120, 120));
    path::FreeMotion(block);
}

TEST_F(MotionTest, TheTransparentColourShowsTheOldScreen)
{
    for (bool driver : {false, true}) {
        SCOPED_TRACE(driver ? "display driver transparency" : "mask");
        if (driver) {
            TearDown();
            start(DisplayKind::TrueColor, true);
            measureAndPaint();
        }
        MemoryDc holed(40, 30, false);
        fill(holed.dc, {0, 0, 40, 30}, kPicture);
        fill(holed.dc, {10, 10, 30, 20}, kHole);
        const HGLOBAL block = positions(path::MOTION_POSITIONS, {{0, 70, 40}, {0, 100, 60}});
        auto expectHoled = [&](int x, int y, const char* when) {
            for (int py = 0; py < 30; ++py)
                for (int px = 0; px < 40; ++px) {
                    const bool inHole = px >= 10 && px < 30 && py >= 10 && py < 20;
                    const COLORREF want = inHole ? patternAt(x + px, y + py) : kPicture;
                    if (GetPixel(dc, x + px, y + py) != want) {
                        ADD_FAILURE() << when << " at (" << px << ", " << py << ")";
                        return;
                    }
                }
        };
        hook.onEach = [&](int frame) {
            if (frame == 2)
                expectHoled(70, 40, "during the motion");
        };
        SetFrameObserver(&hook);
        hook.frames = 0;
        TRANSINFO r = request(holed.dc, block);
        r.bTransparent = 1;
        r.crTransparent = kHole;
        PlayTransition(r);
        EXPECT_EQ(hook.frames, 2);
        expectHoled(100, 60, "after the motion");
        EXPECT_EQ(GetPixel(dc, 30, 30), patternAt(30, 30)) << "the first place shows the old screen";
        EXPECT_EQ(GetPixel(dc, 85, 45), patternAt(85, 45)) << "the second place shows the old screen";
        path::FreeMotion(block);
    }
}

} // namespace
