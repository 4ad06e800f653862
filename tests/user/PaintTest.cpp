// Painting: WM_PAINT from the update rectangle, background erasing with the class brush,
// window DCs (own DCs kept, common DCs lent), framebuffers following the client size, and
// presenting on the backend.
#include "UserTestSupport.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

using namespace usertest;

namespace {

std::uint32_t pixelAt(HWND hwnd, int x, int y)
{
    return plt::user::userState().window(hwnd)->framebuffer->pixel(x, y);
}

// Counts WM_PAINT messages the loop produces, dispatching them.
int paintsPending()
{
    int paints = 0;
    MSG msg;
    while (PeekMessage(&msg, 0, WM_PAINT, WM_PAINT, PM_REMOVE)) {
        ++paints;
        DispatchMessage(&msg);
        if (paints > 10)
            break; // a window that never validates would loop forever
    }
    return paints;
}

TEST_F(UserTest, PaintComesForVisibleInvalidWindowsAndErasesWithTheClassBrush)
{
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Red";
    wc.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
    ASSERT_NE(RegisterClass(&wc), 0);
    const HWND hidden = CreateWindow("Red", "", WS_OVERLAPPED, 0, 0, 60, 40, 0, 0, 0, nullptr);
    InvalidateRect(hidden, nullptr, TRUE);
    EXPECT_EQ(paintsPending(), 0); // not visible: nothing to paint
    ShowWindow(hidden, SW_SHOW);
    EXPECT_EQ(paintsPending(), 1); // DefWindowProc's BeginPaint validated it
    EXPECT_EQ(pixelAt(hidden, 5, 5), 0xFF0000u);

    // A part drawn over and invalidated without erasing keeps its pixels.
    HDC hdc = GetDC(hidden);
    PatBlt(hdc, 0, 0, 10, 10, BLACKNESS);
    ReleaseDC(hidden, hdc);
    RECT part{0, 0, 4, 4};
    InvalidateRect(hidden, &part, FALSE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(hidden, &update, FALSE));
    EXPECT_TRUE(EqualRect(&update, &part));
    EXPECT_EQ(paintsPending(), 1);
    EXPECT_EQ(pixelAt(hidden, 2, 2), 0u);
    DestroyWindow(hidden);
    DeleteObject(wc.hbrBackground);
}

// Showing and sizing erase before the call returns, and only the part that needs it (the
// newly uncovered strips, or everything for a class that redraws on a size change); the
// WM_PAINT that follows later finds the program's drawing and leaves it.
TEST_F(UserTest, TheWindowSystemErasesBeforeItsCallReturnsAndALaterPaintKeepsTheDrawing)
{
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    struct Case {
        UINT style;
        bool redrawsAll;
    };
    for (const Case c : {Case{CS_OWNDC, false}, Case{CS_OWNDC | CS_HREDRAW | CS_VREDRAW, true}}) {
        SCOPED_TRACE(c.style);
        WNDCLASS wc;
        wc.style = c.style;
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "Drawn";
        wc.hbrBackground = red;
        ASSERT_NE(RegisterClass(&wc), 0);
        const HWND w = CreateWindow("Drawn", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 80, 0, 0, 0, nullptr);
        ShowWindow(w, SW_SHOWNORMAL);
        EXPECT_EQ(pixelAt(w, 5, 5), 0xFF0000u) << "erased before ShowWindow returned";
        RECT client;
        GetClientRect(w, &client);

        // The program draws (a transition under way) before its queue comes to WM_PAINT.
        HDC hdc = GetDC(w);
        PatBlt(hdc, 0, 0, client.right, client.bottom, BLACKNESS);
        ReleaseDC(w, hdc);
        EXPECT_EQ(paintsPending(), 1);
        EXPECT_EQ(pixelAt(w, 5, 5), 0u) << "the paint erased nothing the second time";

        MoveWindow(w, 0, 0, 160, 120, TRUE);
        EXPECT_EQ(pixelAt(w, 5, 5), c.redrawsAll ? 0xFF0000u : 0u);
        EXPECT_EQ(pixelAt(w, client.right + 5, 5), 0xFF0000u) << "the uncovered strip";
        EXPECT_EQ(pixelAt(w, 5, client.bottom + 5), 0xFF0000u);
        EXPECT_EQ(paintsPending(), 1);
        EXPECT_EQ(pixelAt(w, 5, 5), c.redrawsAll ? 0xFF0000u : 0u);
        DestroyWindow(w);
        UnregisterClass("Drawn", 0);
    }
    DeleteObject(red);
}

TEST_F(UserTest, BeginPaintReportsTheUnionOfInvalidRectangles)
{
    const HWND a = makeWindow();
    drain();
    RECT r1{10, 10, 20, 20}, r2{30, 5, 40, 12};
    InvalidateRect(a, &r1, FALSE);
    InvalidateRect(a, &r2, FALSE);
    PAINTSTRUCT ps;
    const HDC hdc = BeginPaint(a, &ps);
    EXPECT_NE(hdc, 0);
    const RECT expected{10, 5, 40, 20};
    EXPECT_TRUE(EqualRect(&ps.rcPaint, &expected));
    EXPECT_FALSE(ps.fErase);
    EXPECT_FALSE(GetUpdateRect(a, nullptr, FALSE));
    EndPaint(a, &ps);
    EXPECT_GT(headless().presents(), 0);
}

TEST_F(UserTest, OwnDcIsKeptForTheWindowsLifeCommonDcsAreLent)
{
    WNDCLASS wc;
    wc.style = CS_OWNDC | CS_DBLCLKS;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Own";
    ASSERT_NE(RegisterClass(&wc), 0);
    const HWND own = CreateWindow("Own", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 80, 0, 0, 0, nullptr);
    const HWND common = makeWindow();

    const HDC first = GetDC(own);
    SetTextColor(first, RGB(1, 2, 3)); // state of an own DC persists
    EXPECT_EQ(ReleaseDC(own, first), 1);
    const HDC again = GetDC(own);
    EXPECT_EQ(again, first);
    EXPECT_EQ(GetTextColor(again), RGB(1, 2, 3));
    PAINTSTRUCT ps;
    EXPECT_EQ(BeginPaint(own, &ps), first);
    EndPaint(own, &ps);
    EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::DC), 1u);

    const HDC c1 = GetDC(common);
    const HDC c2 = GetDC(common);
    EXPECT_NE(c1, c2);
    EXPECT_EQ(ReleaseDC(own, c1), 0); // not the window's DC
    EXPECT_EQ(ReleaseDC(common, c1), 1);
    EXPECT_EQ(ReleaseDC(common, c1), 0); // already released
    EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::DC), 2u);
    DestroyWindow(common); // frees c2 with it
    DestroyWindow(own);
    EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::DC), 0u);
}

TEST_F(UserTest, ResizingKeepsPixelsAndTheOwnDcDrawsOnTheNewFramebuffer)
{
    WNDCLASS wc;
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Own";
    ASSERT_NE(RegisterClass(&wc), 0);
    const HWND w = CreateWindow("Own", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0, 0, nullptr);
    drain();
    const HDC hdc = GetDC(w);
    PatBlt(hdc, 0, 0, 50, 50, BLACKNESS);
    MoveWindow(w, 0, 0, 120, 90, TRUE);
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, 120);
    EXPECT_EQ(client.bottom, 90);
    EXPECT_EQ(pixelAt(w, 10, 10), 0u);
    PatBlt(GetDC(w), 100, 80, 10, 10, BLACKNESS);
    EXPECT_EQ(pixelAt(w, 105, 85), 0u);
    // The grown part was invalidated and erased with the class brush (none here: untouched).
    bool sized = false;
    for (const Seen& s : seen())
        sized = sized || (s.hwnd == w && s.message == WM_SIZE && s.lParam == MAKELPARAM(120, 90));
    EXPECT_TRUE(sized);
}

TEST_F(UserTest, WindowPlacementFollowsStylesAndScreen)
{
    const HWND top = CreateWindow("Recorder", "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, 640, 520, 0, 0, 0, nullptr);
    RECT window, client;
    GetWindowRect(top, &window);
    GetClientRect(top, &client);
    EXPECT_EQ(window.right - window.left, 640);
    EXPECT_EQ(window.bottom - window.top, 520);
    EXPECT_LT(client.right, 640);
    EXPECT_LT(client.bottom, 520);
    RECT grown = client;
    AdjustWindowRect(&grown, WS_OVERLAPPEDWINDOW, FALSE);
    EXPECT_EQ(grown.right - grown.left, 640) << "the frame around the client area";
    EXPECT_EQ(grown.bottom - grown.top, 520);
    const HWND max = CreateWindow("Recorder", "", WS_VISIBLE | WS_MAXIMIZE | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, 0, nullptr);
    GetClientRect(max, &client);
    EXPECT_EQ(client.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_TRUE(IsZoomed(max));
    POINT origin{0, 0};
    ClientToScreen(max, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_GE(origin.y, GetSystemMetrics(SM_CYCAPTION) - 1);
    // Absurd sizes are held to what a framebuffer may have.
    const HWND huge = CreateWindow("Recorder", "", WS_POPUP, 0, 0, 1000000, -5, 0, 0, 0, nullptr);
    ASSERT_NE(huge, 0);
    GetClientRect(huge, &client);
    EXPECT_EQ(client.right, 32767);
    EXPECT_EQ(client.bottom, 0);
}

TEST_F(UserTest, ThePaletteDisplayIsShownAgainWhenTheSystemPaletteChanges)
{
    plt::gdi::DisplayConfig config;
    config.kind = plt::gdi::DisplayKind::Palette256;
    plt::gdi::resetGdi(config);
    plt::user::resetUser();
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Recorder";
    RegisterClass(&wc);
    const HWND a = makeWindow();
    drain();
    const long before = headless().presentAlls();
    // An animated palette entry changes the screen at once.
    LOGPALETTE lp{0x300, 1, {{10, 20, 30, PC_RESERVED}}};
    const HPALETTE pal = CreatePalette(&lp);
    const HDC hdc = GetDC(a);
    const HPALETTE old = SelectPalette(hdc, pal, FALSE);
    RealizePalette(hdc);
    PALETTEENTRY next{200, 100, 50, PC_RESERVED};
    AnimatePalette(pal, 0, 1, &next);
    MSG msg;
    PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE);
    EXPECT_GT(headless().presentAlls(), before);
    SelectPalette(hdc, old, FALSE);
    ReleaseDC(a, hdc);
    DeleteObject(pal);
}

// The window system is shown what was drawn since it last looked, rectangle by rectangle:
// a few scattered pixels are those pixels, not the client area; one more than the drawn area
// keeps turns those it kept into their bounding box.
TEST_F(UserTest, OnlyWhatWasDrawnIsPresented)
{
    const HWND a = makeWindow();
    drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    drain();
    (void)headless().takePresented();
    const HDC hdc = GetDC(a);
    const HDC picture = CreateCompatibleDC(hdc);
    const HBITMAP bits = CreateCompatibleBitmap(hdc, 150, 100);
    const HGDIOBJ old = SelectObject(picture, bits);
    const auto presentedArea = [&](int pixels) {
        std::vector<plt::gdi::Rect> before; // what window creation and erasing drew
        plt::user::userState().window(a)->framebuffer->drawnArea()->take(before);
        (void)headless().takePresented();
        std::vector<POINT> points;
        for (int i = 0; i < pixels; ++i)
            points.push_back({10 + i * 13, 5 + i * 7});
        BitBltPixels(hdc, 0, 0, picture, 0, 0, points.data(), int(points.size()), SRCCOPY);
        std::this_thread::sleep_for(std::chrono::milliseconds(10)); // past the presenting interval
        drain();
        long area = 0;
        for (const RECT& r : headless().takePresented())
            area += long(r.right - r.left) * (r.bottom - r.top);
        return area;
    };
    EXPECT_EQ(presentedArea(6), 6);
    EXPECT_EQ(presentedArea(10), 105L * 57 + 1) << "the first nine as their bounding box, (10, 5) to (115, 62), the tenth alone";
    SelectObject(picture, old);
    DeleteObject(bits);
    DeleteDC(picture);
    ReleaseDC(a, hdc);
}

// On the palette display a window that becomes active is asked to realize its palette, and a
// foreground realization that changes the system palette is told to every top-level window,
// with the window that caused it. The true-colour display has neither message.
TEST_F(UserTest, PaletteMessagesTellTheTopLevelWindows)
{
    auto count = [](HWND hwnd, UINT message, WPARAM wParam) {
        return std::count_if(seen().begin(), seen().end(), [&](const Seen& s) {
            return s.hwnd == hwnd && s.message == message && (message != WM_PALETTECHANGED || s.wParam == wParam);
        });
    };
    for (const bool paletteDisplay : {true, false}) {
        SCOPED_TRACE(paletteDisplay ? "palette display" : "true colour");
        plt::gdi::DisplayConfig config;
        config.kind = paletteDisplay ? plt::gdi::DisplayKind::Palette256 : plt::gdi::DisplayKind::TrueColor;
        config.width = 800;
        config.height = 600;
        plt::user::resetUser();
        SetUp();
        plt::gdi::resetGdi(config);
        const HWND a = makeWindow("a");
        const HWND b = makeWindow("b");
        const HWND child = CreateWindow("Recorder", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a, 0, 0, nullptr);
        seen().clear();
        SetActiveWindow(a);
        EXPECT_EQ(count(a, WM_QUERYNEWPALETTE, 0), paletteDisplay ? 1 : 0);

        const LOGPALETTE lp{0x300, 1, {{201, 101, 51, 0}}}; // not a static colour
        const HPALETTE palette = CreatePalette(&lp);
        const HDC hdc = GetDC(a);
        SelectPalette(hdc, palette, FALSE);
        RealizePalette(hdc);
        for (HWND hwnd : {a, b})
            EXPECT_EQ(count(hwnd, WM_PALETTECHANGED, WPARAM(a)), paletteDisplay ? 1 : 0);
        EXPECT_EQ(count(child, WM_PALETTECHANGED, WPARAM(a)), 0) << "top-level windows only";
        RealizePalette(hdc); // nothing new for the system palette: no message
        EXPECT_EQ(count(b, WM_PALETTECHANGED, WPARAM(a)), paletteDisplay ? 1 : 0);
        // A background realization takes free entries without a message.
        const LOGPALETTE other{0x300, 1, {{7, 177, 77, 0}}};
        const HPALETTE second = CreatePalette(&other);
        SelectPalette(hdc, second, TRUE);
        RealizePalette(hdc);
        EXPECT_EQ(count(b, WM_PALETTECHANGED, WPARAM(a)), paletteDisplay ? 1 : 0);
        SelectPalette(hdc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), TRUE);
        ReleaseDC(a, hdc);
        DeleteObject(palette);
        DeleteObject(second);
        TearDown();
    }
}

} // namespace
