#include "demo/Intro.h"

#include "demo/MainWindow.h"
#include "demo/MotionEntry.h"
#include "demo/SlideList.h"
#include "demo/SlideShow.h"
#include "engine/TransInfo.h"
#include "engine/TransStatus.h"
#include "images/DibPalette.h"
#include "images/LoadError.h"
#include "images/PaletteBuilders.h"
#include "images/ShowMessage.h"
#include "path/Motion.h"
#include "platform/gdi/Scoped.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace demo {

namespace {

constexpr WORD kEscape = 27;

// One picture of a step, brought in by the slide show's ShowBitmapFile with the files'
// palette. cx and cy are the width and height it is given (kClient: the client area's).
struct IntroShowing {
    const char* file;
    int nSizeOption;
    int x, y;
    int cx, cy;
    int xSrc, ySrc;
    int nEffect, nGrain, nSubGrain, nDelay;
    bool bTransparent;
};
constexpr int kClient = -1;

constexpr IntroShowing kStep1[] = {
    {kIntroSplash, SIZE_OWN, 0, 0, kClient, kClient, 0, 0, 100, 12, 1, 10, false},
    {kIntroLogoSheet, SIZE_OWN_CUT, 110, 165, 390, 85, 0, 65, 76, 4, 30, 20, false},
    {kIntroLogoSheet, SIZE_OWN_CUT, 110, 100, 270, 52, 0, 0, 62, 4, 0, 0, false},
    {kIntroLogoSheet, SIZE_OWN_CUT, 180, 300, 120, 52, 270, 0, 32, 0, 0, 50, true},  // then the line
    {kIntroLogoSheet, SIZE_OWN_CUT, 90, 40, 388, 56, 0, 150, 60, 8, 0, 0, true},     // then the arc
};
constexpr IntroShowing kStep2[] = {
    {kIntroBannerSheet, SIZE_OWN, 0, 0, kClient, kClient, 0, 0, 44, -1, -1, -1, false},
    {kIntroBannerSheet, SIZE_OWN_CUT, 15, 100, 602, 75, 15, 100, 22, 10, 0, 1, false},
    {kIntroBannerSheet, SIZE_OWN_CUT, 15, 100, 602, 75, 15, 100, 22, 10, 0, 1, false}, // the band pushed in twice
    {kIntroBannerSheetTag, SIZE_OWN_CUT, 375, 197, 82, 33, 375, 197, 0, 0, 0, 0, true}, // then the loop
};
constexpr IntroShowing kStep3 = {kIntroWelcome, SIZE_OWN, 0, 0, kClient, kClient, 0, 0, 36, -1, -1, -1, false};

// The star's line: from (185, 296) up and right, 4 pixels a step in x and y.
constexpr int kLineSteps = 50;
// The text's arc: a half circle of radius 110 around (90, 150), clockwise from its top.
constexpr int kArcSteps = 25;
constexpr double kArcStep = 2 * 0.06282;

// The tag's loop: it grows by a pixel a step for 100 steps, then shrinks back by 10.
constexpr int kLoopGrowingSteps = 100;
constexpr int kLoopShrink = 10;
constexpr std::array<POINT, 110> kLoopPoints{{
    {371, 196}, {378, 192}, {387, 188}, {413, 178}, {427, 173}, {441, 171}, {453, 166}, {465, 160}, {477, 152},
    {493, 136}, {501, 123}, {509, 107}, {517, 95}, {529, 79}, {537, 61}, {539, 45}, {539, 34}, {529, 31},
    {517, 28}, {505, 26}, {493, 26}, {477, 26}, {465, 24}, {441, 24}, {411, 22}, {381, 20}, {357, 20},
    {323, 18}, {311, 18}, {301, 18}, {283, 18}, {267, 18}, {249, 18}, {227, 19}, {211, 20}, {195, 21},
    {183, 22}, {171, 23}, {155, 24}, {145, 25}, {133, 26}, {123, 27}, {113, 27}, {101, 28}, {85, 30},
    {75, 33}, {59, 40}, {49, 44}, {39, 52}, {35, 68}, {35, 82}, {41, 92}, {47, 112}, {49, 121},
    {53, 136}, {53, 154}, {45, 171}, {41, 183}, {33, 197}, {29, 206}, {25, 218}, {25, 228}, {25, 240},
    {25, 255}, {25, 265}, {25, 277}, {31, 289}, {33, 304}, {41, 314}, {47, 324}, {59, 333}, {81, 341},
    {95, 345}, {113, 348}, {123, 350}, {143, 352}, {175, 355}, {207, 358}, {237, 362}, {257, 365},
    {287, 369}, {317, 370}, {359, 373}, {397, 371}, {421, 368}, {435, 362}, {447, 357}, {459, 349},
    {471, 338}, {485, 318}, {497, 302}, {499, 291}, {499, 268}, {499, 259}, {499, 242}, {499, 233},
    {499, 222}, {491, 206}, {481, 200}, {467, 195}, {455, 193}, {445, 193}, {435, 191}, {423, 191},
    {407, 191}, {397, 191}, {381, 192}, {365, 195}, {369, 198}, {375, 197},
}};

// The tiles of step 4 take these effects in turn, from the first again after the last.
constexpr std::array<std::int16_t, 16> kTileEffects{7, 95, 30, 83, 9, 11, 80, 32, 36, 37, 40, 44, 46, 18, 100, 98};
constexpr std::int16_t kTileDelay = 4;

// The picture of the showing that ran last in the current step: the name the step's
// messages show. Empty in the tile step, which reads no file.
std::string introFile;

// Brings one picture in; true when the step goes on (it was shown and not stopped).
bool ShowPicture(HDC hdc, const RECT& client, const IntroShowing& s, HGLOBAL hMotion = 0)
{
    introFile = program().programDirectory + s.file;
    const int cx = s.cx == kClient ? client.right : s.cx;
    const int cy = s.cy == kClient ? client.bottom : s.cy;
    const int result = ShowBitmapFile(introFile.c_str(), hdc, images::PALETTE_FILES, s.nSizeOption, s.x, s.y, cx, cy,
        s.xSrc, s.ySrc, s.nEffect, s.nGrain, s.nSubGrain, s.nDelay, kEscape, s.bTransparent ? TRUE : FALSE,
        s.bTransparent ? kIntroTransparent : 0, hMotion);
    images::ShowLoadError(result, introFile.c_str());
    return result == 0 && engine::GetTransStatus() != engine::TS_STOPPED;
}

// Makes a list block of type 0 hold `count` entries from now on (no more than it was made
// for), keeping its entries.
void SetPositionCount(HGLOBAL hMotion, int count)
{
    if (auto* list = static_cast<path::MOTIONLIST*>(GlobalLock(hMotion))) {
        *list = path::MOTIONLIST{{path::MOTION_POSITIONS, 0}, std::int16_t(count)};
        GlobalUnlock(hMotion);
    }
}

// The splash, three pieces of the logo sheet, the last two moving afterwards. One
// motion block serves both moves.
void DrawLogoStep(HDC hdc, const RECT& client)
{
    for (int i = 0; i < 3; ++i)
        if (!ShowPicture(hdc, client, kStep1[i]))
            return;
    const HGLOBAL hMotion = path::AllocMotion(path::MOTION_POSITIONS, 0, kLineSteps);
    if (!hMotion)
        return;
    for (int k = 0; k < kLineSteps; ++k)
        SetMotionEntry(hMotion, k, 185 + 4 * k, 296 - 4 * k, 0, 0, 0);
    if (ShowPicture(hdc, client, kStep1[3], hMotion)) {
        SetPositionCount(hMotion, kArcSteps);
        for (int k = 0; k < kArcSteps; ++k) {
            const double a = k * kArcStep;
            SetMotionEntry(hMotion, k, 90 + int(110 * std::sin(a)), 150 + int(-110 * std::cos(a)), 0, 0, 0);
        }
        ShowPicture(hdc, client, kStep1[4], hMotion);
    }
    path::FreeMotion(hMotion);
}

// The banner sheet whole, its band pushed in twice, and its tag sent round a loop.
void DrawBannerStep(HDC hdc, const RECT& client)
{
    for (int i = 0; i < 3; ++i)
        if (!ShowPicture(hdc, client, kStep2[i]))
            return;
    const HGLOBAL hMotion = path::AllocMotion(path::MOTION_POSITIONS_SIZES, 0, int(kLoopPoints.size()));
    if (!hMotion)
        return;
    const IntroShowing& tag = kStep2[3];
    for (int i = 0; i < int(kLoopPoints.size()); ++i) {
        const int grown = i < kLoopGrowingSteps ? i : kLoopShrink * (int(kLoopPoints.size()) - 1 - i);
        SetMotionEntry(hMotion, i, kLoopPoints[std::size_t(i)].x, kLoopPoints[std::size_t(i)].y, tag.cx + grown,
            tag.cy + grown, 0);
    }
    ShowPicture(hdc, client, tag, hMotion);
    path::FreeMotion(hMotion);
}

// The client area covered with white tiles, a quarter of its width on a side, row
// by row, each brought in by the next effect of kTileEffects.
void DrawTileStep(HDC hdc, const RECT& client)
{
    const int w = std::int16_t(client.right - client.left) / 4;
    if (w <= 0)
        return; // nothing to tile, and a side of 0 would never reach the edge
    const scoped::MemoryDC tileDc(hdc);
    if (!tileDc)
        return;
    const scoped::Object tile(CreateCompatibleBitmap(hdc, w, w));
    if (!tile)
        return;
    const scoped::Selection selected(tileDc.get(), tile.get());
    if (const scoped::Object white{CreateSolidBrush(RGB(255, 255, 255))})
        FillRect(tileDc.get(), &client, HBRUSH(white.get()));

    std::size_t next = 0;
    for (int top = client.top; top < client.bottom; top += w) {
        for (int left = client.left; left < client.right; left += w) {
            engine::TRANSINFO r;
            r.hdcDest = hdc;
            r.xDest = std::int16_t(left);
            r.yDest = std::int16_t(top);
            r.cxDest = r.cyDest = std::int16_t(w);
            r.hdcSrc = tileDc.get();
            r.nEffect = kTileEffects[next++ % kTileEffects.size()];
            r.nDelay = kTileDelay;
            r.wAbortKey = kEscape;
            engine::PlayTransition(r);
            if (engine::GetTransStatus() != engine::TS_RUNNING)
                return;
        }
    }
}

void DrawClosingFrame(HDC hdc, const RECT& client)
{
    if (const scoped::Object white{CreateSolidBrush(RGB(255, 255, 255))})
        FillRect(hdc, &client, HBRUSH(white.get()));
}

} // namespace

void DrawIntroStep(HWND hwnd, HDC hdc, int x, int y, int nStep)
{
    images::DeletePicturePalette();
    if ((nStep < 1 || nStep > 4) && nStep != INTRO_CLOSING_FRAME)
        return;
    SetWindowOrg(hdc, x, y);
    SetBkMode(hdc, OPAQUE);
    RECT client{};
    GetClientRect(hwnd, &client);
    if (nStep != INTRO_CLOSING_FRAME)
        introFile.clear();
    switch (nStep) {
    case 1: DrawLogoStep(hdc, client); break;
    case 2: DrawBannerStep(hdc, client); break;
    case 3: ShowPicture(hdc, client, kStep3); break;
    case 4: DrawTileStep(hdc, client); break;
    default: DrawClosingFrame(hdc, client); break;
    }
}

BOOL RunIntroStep()
{
    ProgramState& p = program();
    if (p.introCounter >= INTRO_DONE)
        return FALSE;
    if (const HDC hdc = GetDC(p.hwndMain)) {
        DrawIntroStep(p.hwndMain, hdc, 0, 0, p.introCounter);
        ReleaseDC(p.hwndMain, hdc);
    }
    const int status = engine::GetTransStatus();
    if (status == engine::TS_NOMEMORY)
        images::ShowMessage("Out Of Memory On '%ls'!", introFile.c_str());
    if (status == engine::TS_RUNNING && GetActiveWindow() == p.hwndMain) {
        ++p.introCounter;
        return TRUE;
    }
    p.introCounter = INTRO_DONE;
    return FALSE;
}

} // namespace demo
