// The path editor on the headless backend. A scripted user drives the editor's window with
// mouse and keyboard input while EditPath runs its loop; the path written back, what the
// window shows and what is left behind are checked.
//
// The display and the main window are sized so that the initial view is exactly twice the
// main window's size (main-window point p at editor pixel (W/5, H/5) + 2p) and a zoom handle
// moved to (520, 0.65 H) makes it exactly life-size, so every expectation is whole pixels.
#include "path/PathEditor.h"
#include "path/PathEditorState.h"
#include "path/PathEditorView.h"
#include "platform/user/Backend.h"
#include "platform/gdi/DrawApi.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/user/NativeEvents.h"
#include "platform/user/Resources.h"
#include "platform/user/User.h"
#include "platform/user/UserState.h"
#include "tests/path/ScriptedUser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace path;

constexpr COLORREF kPicture = RGB(200, 0, 0);
// Each channel is 255 minus the picture's: 255 - 200 = 55 and 255 - 0 = 255.
constexpr COLORREF kPictureInverted = RGB(55, 255, 255);
constexpr COLORREF kBackground = RGB(192, 192, 192);
// Given to the probe window that measures the client height. It has to yield the same client area
// as the editor's own window, or H and the pixel positions built on it would be off.
constexpr DWORD kEditorStyle = WS_VISIBLE | WS_MAXIMIZE | WS_CAPTION | WS_SYSMENU;

// ---- the editor's arithmetic -----------------------------------------------------------

PATHEDITINFO Loaded(const PATHINFO& p, int h)
{
    // Sets h by hand, since these tests have no DC through which SetEditorMapping could work it
    // out. The client area is 800 x 580.
    PATHEDITINFO e;
    LoadPathState(e, p, 800, 580);
    e.h = h;
    return e;
}

TEST(PathEditorStateTest, HandlesAreFoundInTheirOrderWithTheGrabOfTheirReferencePoint)
{
    // The default path: rcStart (-25, -25, 25, 25) around P0 (0, 0), rcEnd (100, 100, 200,
    // 200) around P3 (150, 150), Q1 (50, 50), Q2 (100, 100).
    struct Case {
        POINT mouse;
        DragItem item;
        POINT grab;
    };
    // With h = 2 a corner handle is centred 2 units out from its corner and reaches 2 units each
    // way. For (29, -25) the centre is (27, -27), so the press is a hit, while the grab is
    // measured from the corner (25, -25) and is (4, 0).
    const Case cases[] = {
        {{27, 27}, DragItem::StartLowerRight, {2, 2}},
        {{-28, 25}, DragItem::StartLowerLeft, {-3, 0}},
        {{-27, -27}, DragItem::StartUpperLeft, {-2, -2}},
        {{29, -25}, DragItem::StartUpperRight, {4, 0}},
        {{202, 202}, DragItem::EndLowerRight, {2, 2}},
        {{203, 97}, DragItem::EndUpperRight, {3, -3}},
        // Q2 lies on rcEnd's upper-left corner handle, which is tried first.
        {{100, 100}, DragItem::EndUpperLeft, {0, 0}},
        {{3, -4}, DragItem::P0, {3, -4}}, // P0's tolerance is 2h
        {{5, 0}, DragItem::None, {0, 0}},
        {{52, 48}, DragItem::Q1, {2, -2}},
        {{150, 152}, DragItem::P3, {0, 2}},
        {{150, 153}, DragItem::None, {0, 0}},
    };
    for (const Case& c : cases) {
        PATHEDITINFO e = Loaded(DefaultPath(), 2);
        // A known start for the misses, which expect a grab of (0, 0).
        e.grab = POINT{0, 0};
        EXPECT_EQ(HitTestHandles(e, c.mouse), c.item) << c.mouse.x << "," << c.mouse.y;
        EXPECT_EQ(e.grab.x, c.grab.x) << c.mouse.x << "," << c.mouse.y;
        EXPECT_EQ(e.grab.y, c.grab.y) << c.mouse.x << "," << c.mouse.y;
    }
}

TEST(PathEditorStateTest, CornersStopAtTheOppositeEdgeAndTheEndPointFollowsTheCentre)
{
    // rcStart (-5, -5, 0, 0) around P0 (-3, -3): centres of negative rectangles truncate
    // toward zero.
    PATHINFO p = DefaultPath();
    // An odd size around a negative point: the left edge is -3 - 5 / 2 = -5 and the right edge -5
    // + 5 = 0.
    p.xStart = p.yStart = -3;
    p.cxStart = p.cyStart = 5;
    struct Case {
        DragItem item;
        POINT target;
        RECT rect;
        POINT centre;
    };
    // An edge that would pass its opposite stops there, each axis by itself. In the third case the
    // right edge goes to 3 but the top, sent to 10, stops at the bottom edge 0; the centre is ((-5
    // + 3) / 2, 0) = (-1, 0). In the second the vertical centre is -9 / 2, truncated to -4 where
    // rounding down would give -5.
    const Case cases[] = {
        {DragItem::StartLowerRight, {-20, -20}, {-5, -5, -5, -5}, {-5, -5}},
        {DragItem::StartUpperLeft, {-8, -9}, {-8, -9, 0, 0}, {-4, -4}},
        {DragItem::StartUpperRight, {3, 10}, {-5, 0, 3, 0}, {-1, 0}},
        {DragItem::StartLowerLeft, {1, 2}, {0, -5, 0, 2}, {0, -1}},
    };
    for (const Case& c : cases) {
        PATHEDITINFO e = Loaded(p, 2);
        ASSERT_EQ(e.rcStart.left, -5);
        ASSERT_EQ(e.rcStart.right, 0);
        // Names the handle directly, without a hit test, so that MoveHandle is checked by itself.
        e.drag = c.item;
        MoveHandle(e, c.target);
        SCOPED_TRACE(int(c.item));
        EXPECT_EQ(e.rcStart.left, c.rect.left);
        EXPECT_EQ(e.rcStart.top, c.rect.top);
        EXPECT_EQ(e.rcStart.right, c.rect.right);
        EXPECT_EQ(e.rcStart.bottom, c.rect.bottom);
        EXPECT_EQ(e.cxStart, c.rect.right - c.rect.left);
        EXPECT_EQ(e.cyStart, c.rect.bottom - c.rect.top);
        EXPECT_EQ(e.P0.x, c.centre.x);
        EXPECT_EQ(e.P0.y, c.centre.y);
        EXPECT_EQ(e.P3.x, 150) << "the other end stays";
        EXPECT_EQ(e.cxEnd, 100);
    }
}

TEST(PathEditorStateTest, TheZoomHandleStaysBetweenTheMiddlePlusEightAndEightFromTheEdge)
{
    PATHEDITINFO e = Loaded(DefaultPath(), 2);
    // The initial place is four fifths of the client area: 4 * 800 / 5 = 640 and 4 * 580 / 5 =
    // 464.
    ASSERT_EQ(e.hx, 640);
    ASSERT_EQ(e.hy, 464);
    // The limits are 800 / 2 + 8 = 408 and 800 - 8 = 792 across, 580 / 2 + 8 = 298 and 580 - 8 =
    // 572 down. The last case sits exactly on a limit in both directions and must stay where it
    // is.
    const struct {
        POINT to;
        POINT held;
    } cases[] = {{{0, 0}, {408, 298}}, {{900, 700}, {792, 572}}, {{500, 400}, {500, 400}}, {{408, 572}, {408, 572}}};
    for (const auto& c : cases) {
        MoveZoomHandle(e, c.to.x, c.to.y);
        EXPECT_EQ(e.hx, c.held.x) << c.to.x;
        EXPECT_EQ(e.hy, c.held.y) << c.to.y;
    }
}

TEST(PathEditorStateTest, WritingBackHoldsValuesToSixteenBitsAndKeepsTheOtherFields)
{
    PATHINFO p = DefaultPath();
    p.nStepDelay = 7;
    p.cxSrcEnd = 33;
    PATHEDITINFO e = Loaded(p, 2);
    // These do not fit the path's 16-bit fields. Plain narrowing would turn 40000 into -25536 and
    // 70000 into 4464, so the values have to be held at the limits instead.
    e.P3 = POINT{40000, -40000};
    e.cxEnd = 70000;
    StorePathState(e, p);
    EXPECT_EQ(p.xEnd, 32767);
    EXPECT_EQ(p.yEnd, -32768);
    EXPECT_EQ(p.cxEnd, 32767);
    EXPECT_EQ(p.xMid1, 50);
    // The editor's own values do not include these two, so writing back must leave them as they
    // were in the path.
    EXPECT_EQ(p.nStepDelay, 7);
    EXPECT_EQ(p.cxSrcEnd, 33);
}

// ---- the mapping -----------------------------------------------------------------------

class PathEditorMappingTest : public ::testing::Test {
protected:
    void SetUp() override { plt::gdi::resetGdi(plt::gdi::DisplayConfig{}); }
};

TEST_F(PathEditorMappingTest, TheMainWindowSpansTheZoomFrameAndHandlesAreFourPixels)
{
    const struct {
        int W, H, mainW, mainH, hx, hy;
    } cases[] = {
        {800, 580, 240, 174, 640, 464}, // initial zoom: twice the size
        {1280, 740, 640, 452, 1024, 592},
        {1280, 740, 640, 452, 700, 400},  // shrunk
        {1280, 740, 300, 200, 1272, 732}, // zoomed to the limit
    };
    const HDC hdc = CreateCompatibleDC(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hx);
        PATHEDITINFO e;
        e.W = c.W;
        e.H = c.H;
        e.mainW = c.mainW;
        e.mainH = c.mainH;
        e.hx = c.hx;
        e.hy = c.hy;
        // The one DC serves the whole loop; saving it here and restoring it at the end gives each
        // case a DC without the mapping of the case before.
        SaveDC(hdc);
        SetEditorMapping(hdc, e);
        // Built after SetEditorMapping, because that call sets e.h. The third point lies h units
        // from the origin, so its distance from the first in device space is the size of h in
        // pixels.
        POINT corners[] = {{0, 0}, {c.mainW, c.mainH}, {e.h, e.h}};
        LPtoDP(hdc, corners, 3);
        // The frame is symmetric about the middle of the client area: with W = 800 and hx = 640 it
        // runs from 160 to 640, which is 480 pixels for 240 units.
        EXPECT_EQ(corners[0].x, c.W - c.hx);
        EXPECT_EQ(corners[0].y, c.H - c.hy);
        EXPECT_NEAR(corners[1].x, c.hx, 1);
        EXPECT_NEAR(corners[1].y, c.hy, 1);
        // Pixels to a unit. The first case gives (2 * 640 - 800) / 240 = 2, the shrunk one (2 *
        // 700 - 1280) / 640 = 0.1875.
        const double scale = double(2 * c.hx - c.W) / c.mainW;
        // h is a whole number of units, so it can miss 4 pixels by half a unit, which is scale / 2
        // pixels; the extra 1 allows for the rounding of the device points.
        EXPECT_NEAR(corners[2].x - corners[0].x, 4, scale / 2 + 1) << "h is 4 pixels, to a unit";
        const POINT mouse = EditorToMain(hdc, corners[1].x, corners[1].y);
        EXPECT_NEAR(mouse.x, c.mainW, 1);
        EXPECT_NEAR(mouse.y, c.mainH, 1);
        RestoreDC(hdc, -1);
        EXPECT_EQ(GetMapMode(hdc), MM_TEXT);
    }
    DeleteDC(hdc);
}

TEST_F(PathEditorMappingTest, FarZoomedInAHandleIsStillOneUnitAndFarPixelsStayInSixteenBits)
{
    PATHEDITINFO e;
    e.W = 1280;
    e.H = 740;
    e.mainW = 20; // 60 pixels a unit
    e.mainH = 10;
    e.hx = 1024;
    e.hy = 592;
    const HDC hdc = CreateCompatibleDC(0);
    SetEditorMapping(hdc, e);
    // Four pixels are much less than a unit here and would round to 0, which would leave handles
    // without any extent; h is therefore held at 1.
    EXPECT_EQ(e.h, 1);
    // Zoomed out as far as the handle goes, one pixel is many units: the edges of a wide
    // screen lie beyond the range of the path's words.
    e.mainW = 4000;
    e.mainH = 3000;
    // With a handle size of 8 the frame is 2 * 648 - 1280 = 16 pixels wide for 4000 units, so a
    // pixel is 250 units. The right edge is 648 pixels from the origin, or 162000 units, far
    // beyond 32767.
    e.hx = e.W / 2 + kZoomHandleSize;
    e.hy = e.H / 2 + kZoomHandleSize;
    // Takes off the first mapping before the second is set, as this test does not save and restore
    // the DC.
    SetMapMode(hdc, MM_TEXT);
    SetEditorMapping(hdc, e);
    const POINT far = EditorToMain(hdc, e.W, e.H);
    EXPECT_EQ(far.x, 32767);
    EXPECT_EQ(far.y, 32767);
    const POINT near = EditorToMain(hdc, 0, 0);
    EXPECT_EQ(near.x, -32768);
    DeleteDC(hdc);
}

// ---- the window ------------------------------------------------------------------------

void Press(HWND editor, POINT p) { plt::user::nativeMouse(editor, WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON); }
// The default is a move with the left button down, as in a drag; passing 0 for the keys makes it a
// plain hover.
void MoveTo(HWND editor, POINT p, WPARAM keys = MK_LBUTTON) { plt::user::nativeMouse(editor, WM_MOUSEMOVE, p.x, p.y, keys); }
// The key state is 0 because the button is already up when the release is reported.
void Release(HWND editor, POINT p) { plt::user::nativeMouse(editor, WM_LBUTTONUP, p.x, p.y, 0); }
void Key(HWND editor, WPARAM vk) { plt::user::nativeKey(editor, WM_KEYDOWN, vk, 0, false); }
// A drag in two moves, as the mouse reports it.
void Drag(HWND editor, POINT from, POINT to)
{
    Press(editor, from);
    // The halfway point stays at the starting height, so the first move is off the straight line
    // and the result must come from the last position alone.
    MoveTo(editor, POINT{(from.x + to.x) / 2, from.y});
    MoveTo(editor, to);
    Release(editor, to);
}

LRESULT MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// A path whose handles lie apart from each other: rcStart (10, 22, 30, 38), rcEnd (165, 88,
// 195, 112).
PATHINFO SpreadPath()
{
    PATHINFO p = DefaultPath();
    p.bThroughPoints = 1;
    p.xStart = 20;
    p.yStart = 30;
    p.xMid1 = 60;
    p.yMid1 = 40;
    p.xMid2 = 120;
    p.yMid2 = 90;
    p.xEnd = 180;
    p.yEnd = 100;
    // Even sizes, so the rectangles centre on their points without truncation: 180 - 30 / 2 = 165
    // and 165 + 30 = 195.
    p.cxStart = 20;
    p.cyStart = 16;
    p.cxEnd = 30;
    p.cyEnd = 24;
    return p;
}

bool SamePath(const PATHINFO& a, const PATHINFO& b)
{
    // Comparing the bytes covers the whole structure, including fields the editor has no handle
    // for. It suits paths copied from one another, as here.
    return std::memcmp(&a, &b, sizeof(PATHINFO)) == 0;
}

// Gives each test a fresh headless display, a red main window and a baseline of GDI objects. Tests
// then call Edit, which ties the scripted user to one run of EditPath, and turn main-window points
// into editor pixels with Initial or LifeSize, depending on the zoom.
class PathEditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A display whose maximized client height is a multiple of 20, so that 0.2 H, 0.3 H
        // and 0.65 H are whole.
        Reset(600);
        // The frame and caption take a fixed part of the display's height, so adding to the
        // display adds as much to the client area. A measured 563 leaves 3 over, the display
        // becomes 600 + 20 - 3 = 617 high and the client area 580.
        const int h = MaximizedClientHeight();
        if (h % 20 != 0)
            Reset(600 + 20 - h % 20);
        // Measured again on the final display, as the first figure may belong to the one just
        // replaced.
        H = MaximizedClientHeight();
        ASSERT_EQ(H % 20, 0);
        ASSERT_EQ(W, GetSystemMetrics(SM_CXSCREEN));

        WNDCLASS wc;
        wc.lpfnWndProc = MainProc;
        wc.lpszClassName = "Main";
        ASSERT_NE(RegisterClass(&wc), 0);
        // The zoom frame covers three fifths of the client area each way: 480 = 2 * 240 across and
        // 3 * H / 5 = 2 * (3 * H / 10) down, hence the scale of exactly two. A plain popup has no
        // border, so its client area is the full size asked for.
        main = CreateWindow("Main", "Main", WS_POPUP | WS_VISIBLE, 0, 0, 240, 3 * H / 10, 0, 0, 0, nullptr);
        ASSERT_NE(main, 0);
        MSG msg;
        // Pending messages are dispatched before the red is painted, because a late erase or paint
        // would cover the picture that the editor is to take a snapshot of.
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        const HDC hdc = GetDC(main);
        const HBRUSH red = CreateSolidBrush(kPicture);
        const RECT all{0, 0, 240, 3 * H / 10};
        FillRect(hdc, &all, red);
        DeleteObject(red);
        ReleaseDC(main, hdc);
        // The baseline is taken after the brush and the DC have been given back, so a higher count
        // later points to the editor.
        dcs = plt::gdi::liveObjects(plt::ObjectKind::DC);
        bitmaps = plt::gdi::liveObjects(plt::ObjectKind::Bitmap);
    }

    void TearDown() override
    {
        user.stop();
        DestroyWindow(main);
        // Looked at before resetUser, so that a window left behind by the editor still shows.
        EXPECT_EQ(plt::user::liveUserObjects(plt::ObjectKind::Window), 0u);
        plt::user::resetUser();
    }

    void Reset(int displayHeight)
    {
        // Begins again with no windows, classes or resources from an earlier display; SetUp may
        // come through here twice.
        plt::gdi::DisplayConfig config;
        config.width = W;
        config.height = displayHeight;
        plt::gdi::resetGdi(config);
        plt::user::useHeadlessBackend();
        plt::user::resetUser();
        plt::user::clearResources();
    }

    static int MaximizedClientHeight()
    {
        // Opens a maximized window for a moment and reads its client area, so the height comes
        // from the window code itself rather than from assumed caption and border sizes.
        WNDCLASS wc;
        wc.lpfnWndProc = MainProc;
        wc.lpszClassName = "Probe";
        RegisterClass(&wc);
        const HWND probe = CreateWindow("Probe", "", kEditorStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
            CW_USEDEFAULT, 0, 0, 0, nullptr);
        RECT client{};
        GetClientRect(probe, &client);
        // The window goes first, since a class cannot be unregistered while one of its windows
        // exists. The class has to go too, as SetUp calls this more than once and registers it
        // each time.
        DestroyWindow(probe);
        UnregisterClass("Probe", 0);
        return client.bottom;
    }

    // Runs the editor on `path` with the user's steps; EditPath's result.
    int Edit(PATHINFO& path, std::vector<pathtest::ScriptedUser::Step> steps)
    {
        // The user must be waiting before EditPath is entered: it does not come back until the
        // editor has ended, and the steps are what drives it.
        user.start("PLTMOVEMENT", std::move(steps));
        const int result = EditPath(main, &path, 0);
        user.stop();
        return result;
    }

    // Main-window point p in editor pixels with the initial zoom (twice the size).
    POINT Initial(POINT p) const { return POINT{W / 5 + 2 * p.x, H / 5 + 2 * p.y}; }
    // ... and life-size, with the zoom handle at (520, 0.65 H).
    POINT LifeSize(POINT p) const { return POINT{W - 520 + p.x, H - 13 * H / 20 + p.y}; }

    // The editor's class has its own DC, which GetDC returns and never needs released.
    static COLORREF Pixel(HWND editor, int x, int y) { return GetPixel(GetDC(editor), x, y); }
    // The length of the run of inverted pixels (over the picture) through (x, y) along the row.
    static int InvertedRun(HWND editor, int x, int y)
    {
        // Walks outwards from x in both directions while the pixels are inverted picture. Both
        // ends are included, so a run from 96 to 103 counts 103 - 96 + 1 = 8.
        int left = x, right = x;
        while (Pixel(editor, left - 1, y) == kPictureInverted)
            --left;
        while (Pixel(editor, right + 1, y) == kPictureInverted)
            ++right;
        // A starting pixel that is not inverted gives 0, even if its neighbours are.
        return Pixel(editor, x, y) == kPictureInverted ? right - left + 1 : 0;
    }

    // A multiple of 5, so that the frame's edges W / 5 = 160 and 4 * W / 5 = 640 are whole.
    static constexpr int W = 800;
    int H = 0;
    HWND main = 0;
    std::size_t dcs = 0;
    std::size_t bitmaps = 0;
    pathtest::ScriptedUser user;
};

TEST_F(PathEditorWindowTest, DraggingEachHandleAndPressingEnterWritesThePathBack)
{
    // rcStart (10, 22, 30, 38) and rcEnd (165, 88, 195, 112); h is 2 units, so a corner's
    // handle centre lies 2 units out from the corner. Offsets are in main-window units.
    struct Case {
        const char* name;
        POINT grab;
        POINT by;
        // Applied to a copy of the starting path to make the expected one; what it does not set is
        // expected to stay the same.
        std::function<void(PATHINFO&)> change;
    };
    // A moved corner changes the size and puts the end point at the new centre. Start lower-right
    // goes from (30, 38) to (36, 42): the size is 26 x 20 and the centre ((10 + 36) / 2, (22 + 42)
    // / 2) = (23, 32). End upper-right goes to (200, 85), whose centre (182.5, 98.5) is truncated
    // to (182, 98). The corner sent past its opposite stops at (10, 22) with size 0.
    const Case cases[] = {
        {"P0", {20, 30}, {10, -6}, [](PATHINFO& p) { p.xStart = 30, p.yStart = 24; }},
        {"Q1", {60, 40}, {-8, 12}, [](PATHINFO& p) { p.xMid1 = 52, p.yMid1 = 52; }},
        {"Q2", {120, 90}, {4, 4}, [](PATHINFO& p) { p.xMid2 = 124, p.yMid2 = 94; }},
        {"P3", {180, 100}, {-20, 10}, [](PATHINFO& p) { p.xEnd = 160, p.yEnd = 110; }},
        {"start lower-right", {32, 40}, {6, 4},
            [](PATHINFO& p) { p.cxStart = 26, p.cyStart = 20, p.xStart = 23, p.yStart = 32; }},
        {"start upper-left", {8, 20}, {-4, -2},
            [](PATHINFO& p) { p.cxStart = 24, p.cyStart = 18, p.xStart = 18, p.yStart = 29; }},
        {"start corner past the opposite one", {32, 40}, {-40, -30},
            [](PATHINFO& p) { p.cxStart = 0, p.cyStart = 0, p.xStart = 10, p.yStart = 22; }},
        {"end lower-left", {163, 114}, {-6, 2},
            [](PATHINFO& p) { p.cxEnd = 36, p.cyEnd = 26, p.xEnd = 177, p.yEnd = 101; }},
        {"end upper-right", {197, 86}, {5, -3},
            [](PATHINFO& p) { p.cxEnd = 35, p.cyEnd = 27, p.xEnd = 182, p.yEnd = 98; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PATHINFO path = SpreadPath();
        PATHINFO expected = path;
        c.change(expected);
        const POINT from = Initial(c.grab);
        // Two pixels make a unit in the initial view, so an offset of (10, -6) is dragged as (20,
        // -12) pixels.
        const POINT to{from.x + 2 * c.by.x, from.y + 2 * c.by.y};
        const int result = Edit(path, {[&](HWND e) { Drag(e, from, to); }, [](HWND e) { Key(e, VK_RETURN); }});
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(SamePath(path, expected)) << "start " << path.xStart << "," << path.yStart << " " << path.cxStart
                                              << "x" << path.cyStart << " end " << path.xEnd << "," << path.yEnd
                                              << " " << path.cxEnd << "x" << path.cyEnd;
    }
}

TEST_F(PathEditorWindowTest, EnterAndDoubleClickKeepEscapeRightDoubleClickAndCloseDiscard)
{
    // Outside the main window's image: 80 pixels is (80 - 160) / 2 = -40 units across, clear of
    // the handles, so the double clicks do not land on one.
    const POINT empty{W / 10, H / 10};
    const struct {
        const char* name;
        std::function<void(HWND)> finish;
        bool kept;
    } cases[] = {
        {"Enter", [](HWND e) { Key(e, VK_RETURN); }, true},
        {"double click", [&](HWND e) { plt::user::nativeMouse(e, WM_LBUTTONDBLCLK, empty.x, empty.y, MK_LBUTTON); },
            true},
        {"Escape", [](HWND e) { Key(e, VK_ESCAPE); }, false},
        {"right double click",
            [&](HWND e) { plt::user::nativeMouse(e, WM_RBUTTONDBLCLK, empty.x, empty.y, MK_RBUTTON); }, false},
        {"close box", [](HWND e) { plt::user::nativeClose(e); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PATHINFO path = SpreadPath();
        const POINT p3 = Initial(POINT{180, 100});
        // 20 pixels at twice the size are 10 units, so P3 goes from 180 to 190. The path is
        // changed before each way of ending, otherwise keeping and discarding would look the same.
        const int result = Edit(path, {[&](HWND e) { Drag(e, p3, POINT{p3.x + 20, p3.y}); }, c.finish});
        EXPECT_EQ(result, c.kept ? 1 : 0);
        EXPECT_EQ(path.xEnd, c.kept ? 190 : 180);
        // The editor's quit was its own: the program's loop goes on.
        MSG msg;
        EXPECT_FALSE(PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
    }
}

TEST_F(PathEditorWindowTest, TheInitialViewShowsTheMainWindowInTheMiddleSixtyPercent)
{
    PATHINFO path = SpreadPath();
    Edit(path, {[&](HWND e) {
        RECT client;
        GetClientRect(e, &client);
        EXPECT_EQ(client.right, W);
        EXPECT_EQ(client.bottom, H);
        EXPECT_TRUE(IsZoomed(e));
        EXPECT_EQ(GetWindow(e, GW_OWNER), main);
        EXPECT_FALSE(IsWindowEnabled(main)) << "modal";
        // A row and a column through the picture away from the path: the snapshot, scaled
        // twice, fills [W/5, 4W/5) inside its one-unit frame; the light grey around it.
        const int y = Initial(POINT{0, 3 * H / 10 - 4}).y;
        // Column 160 + 2 * 230 = 620, to the right of rcEnd, which ends at 195 units.
        const int x = Initial(POINT{230, 0}).x;
        EXPECT_EQ(Pixel(e, W / 5 - 1, y), kBackground);
        EXPECT_EQ(Pixel(e, W / 5 + 2, y), kPicture);
        EXPECT_EQ(Pixel(e, 4 * W / 5 + 1, y), kPicture);
        EXPECT_EQ(Pixel(e, 4 * W / 5 + 5, y), kBackground);
        EXPECT_EQ(Pixel(e, x, H / 5 - 1), kBackground);
        EXPECT_EQ(Pixel(e, x, H / 5 + 2), kPicture);
        EXPECT_EQ(Pixel(e, x, 4 * H / 5 + 1), kPicture);
        EXPECT_EQ(Pixel(e, x, 4 * H / 5 + 5), kBackground);
        // The zoom handle: an inverted 8 x 8 square at (4/5 W, 4/5 H), partly over the frame.
        EXPECT_EQ(Pixel(e, 4 * W / 5 + 7, 4 * H / 5 + 7), RGB(63, 63, 63));
        // The handle covers the 8 pixels from 640 to 647, so offset 7 is its last and offset 8 is
        // background again. Inside, the grey 192 is inverted to 255 - 192 = 63.
        EXPECT_EQ(Pixel(e, 4 * W / 5 + 8, 4 * H / 5 + 7), kBackground);
    }});
}

TEST_F(PathEditorWindowTest, ZoomingKeepsHandlesFourPixelsAndMapsTheMouseAtTheNewScale)
{
    PATHINFO path = SpreadPath();
    const int result = Edit(path,
        {[&](HWND e) {
             // Twice the size: h is 2 units, so P3 takes a press 4 pixels off but not 6.
             const POINT p3 = Initial(POINT{180, 100});
             // 6 pixels are 3 units, more than h, so this press takes nothing. The 40 pixels that
             // follow must not move P3, or its final position would be wrong.
             Press(e, POINT{p3.x + 6, p3.y});
             MoveTo(e, POINT{p3.x + 6, p3.y + 40});
             Release(e, POINT{p3.x + 6, p3.y + 40});
             // 4 pixels are 2 units, just within reach. The mouse goes from 4 above to 16 below,
             // 20 pixels or 10 units, which takes P3 from 100 to 110.
             Press(e, POINT{p3.x + 4, p3.y - 4});
             MoveTo(e, POINT{p3.x + 4, p3.y + 16});
             Release(e, POINT{p3.x + 4, p3.y + 16}); // P3 (180, 110)
         },
            [&](HWND e) {
                // Both ends carry the same offset (3, 5) inside the handle, so its corner lands
                // exactly on (520, 0.65 H). The scale becomes (2 * 520 - 800) / 240 = 1.
                Drag(e, POINT{4 * W / 5 + 3, 4 * H / 5 + 5}, POINT{520 + 3, 13 * H / 20 + 5});
            },
            [&](HWND e) {
                // Life-size: the squares are 8 pixels across and P0's 16. Rows below P3 and
                // above P0, where the curve does not cross them.
                const POINT p3 = LifeSize(POINT{180, 110});
                // At life-size h is 4 units, so the square reaches 4 pixels to either side of P3.
                // P0 reaches 2h, which makes the 16 below.
                EXPECT_EQ(InvertedRun(e, p3.x, p3.y + 3), 8);
                const POINT p0 = LifeSize(POINT{20, 30});
                EXPECT_EQ(InvertedRun(e, p0.x, p0.y - 7), 16);
                // The press is off P3 by (-3, 4) and the drop by (7, -16), a movement of (10,
                // -20): P3 goes from (180, 110) to (190, 90).
                Drag(e, POINT{p3.x - 3, p3.y + 4}, POINT{p3.x + 7, p3.y - 16});
            },
            [](HWND e) { Key(e, VK_RETURN); }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(path.xEnd, 190);
    EXPECT_EQ(path.yEnd, 90);
    EXPECT_EQ(path.cxEnd, 30) << "P3 carries its rectangle";
}

TEST_F(PathEditorWindowTest, ADragThereAndBackLeavesTheViewAsItWas)
{
    PATHINFO path = SpreadPath();
    std::vector<COLORREF> before;
    const auto grab = [&](HWND e) {
        std::vector<COLORREF> pixels;
        // Every second pixel in both directions is enough to notice a line or square left behind,
        // at a quarter of the reads.
        for (int y = 0; y < H; y += 2)
            for (int x = 0; x < W; x += 2)
                pixels.push_back(Pixel(e, x, y));
        return pixels;
    };
    const POINT q2 = Initial(POINT{120, 90});
    const POINT corner = Initial(POINT{197, 114}); // rcEnd's lower-right corner handle
    Edit(path, {[&](HWND e) { before = grab(e); },
                   [&](HWND e) {
                       Press(e, q2);
                       MoveTo(e, POINT{q2.x + 60, q2.y - 50});
                       MoveTo(e, POINT{q2.x - 30, q2.y + 20});
                       // Ends exactly where the press was, so the path is the same again and any
                       // difference in the pixels must come from drawing that was not taken back.
                       MoveTo(e, q2);
                       Release(e, q2);
                       Press(e, corner);
                       MoveTo(e, POINT{corner.x + 40, corner.y + 30});
                       MoveTo(e, corner);
                       Release(e, corner);
                   },
                   [&](HWND e) {
                       EXPECT_TRUE(grab(e) == before);
                       Key(e, VK_ESCAPE);
                   }});
}

TEST_F(PathEditorWindowTest, TheCursorIsACrossOverHandlesAndComesBackAfterwards)
{
    const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    const HCURSOR cross = LoadCursor(0, IDC_CROSS);
    const HCURSOR wait = LoadCursor(0, IDC_WAIT);
    // A cursor that is neither of the two the editor shows, so that finding it again afterwards
    // proves it was put back.
    SetCursor(wait);
    PATHINFO path = SpreadPath();
    Edit(path, {[&](HWND e) {
                    EXPECT_EQ(GetCursor(), arrow);
                    MoveTo(e, Initial(POINT{60, 40}), 0); // Q1
                },
                   [&](HWND e) {
                       // Each step checks the cursor resulting from the move that ended the step
                       // before.
                       EXPECT_EQ(GetCursor(), cross);
                       MoveTo(e, POINT{W / 10, H / 10}, 0);
                   },
                   [&](HWND e) {
                       EXPECT_EQ(GetCursor(), arrow);
                       MoveTo(e, POINT{4 * W / 5 + 4, 4 * H / 5 + 4}, 0); // the zoom handle
                   },
                   [&](HWND e) {
                       EXPECT_EQ(GetCursor(), cross);
                       Key(e, VK_RETURN);
                   }});
    EXPECT_EQ(GetCursor(), wait);
    EXPECT_TRUE(SamePath(path, SpreadPath())) << "moving without the button changes nothing";
}

TEST_F(PathEditorWindowTest, NothingIsLeftAfterTheEditorWhateverEndedItAndAClassInTheWayRefusesIt)
{
    PATHINFO path = SpreadPath();
    // The path is not changed here; this run is about what remains once the editor has closed
    // normally.
    Edit(path, {[](HWND e) { Key(e, VK_RETURN); }});
    EXPECT_EQ(FindWindow("PLTMOVEMENT", nullptr), 0);
    WNDCLASS wc;
    // A class left registered would make the next attempt to register it fail, and the editor
    // would then refuse to open.
    EXPECT_FALSE(GetClassInfo(0, "PLTMOVEMENT", &wc)) << "the class exists only while the editor is open";
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::DC), dcs);
    EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::Bitmap), bitmaps);

    // A window destroyed under the editor ends it as cancelled.
    path.xEnd = 1;
    EXPECT_EQ(Edit(path, {[](HWND e) { DestroyWindow(e); }}), 0);
    EXPECT_EQ(path.xEnd, 1);
    EXPECT_FALSE(GetClassInfo(0, "PLTMOVEMENT", &wc));
    EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::DC), dcs);

    // Takes the editor's class name before it does, so the editor cannot register its own class.
    wc.lpfnWndProc = MainProc;
    wc.lpszClassName = "PLTMOVEMENT";
    ASSERT_NE(RegisterClass(&wc), 0);
    const PATHINFO before = path;
    // No steps are needed, as no editor window comes up for the user to act on; EditPath has to
    // return 0 by itself.
    EXPECT_EQ(Edit(path, {}), 0);
    EXPECT_TRUE(SamePath(path, before));
    EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::DC), dcs) << "the snapshot is released";
    EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::Bitmap), bitmaps);
    // The main window is disabled while the editor is open, so a refused start must not leave it
    // that way.
    EXPECT_TRUE(IsWindowEnabled(main));
    UnregisterClass("PLTMOVEMENT", 0);
}

} // namespace
