// The path editor's window: its class, its procedure, the snapshot of the main window and the
// modal loop of EditPath. The state and its arithmetic are PathEditorState.h, the drawing
// PathEditorView.h.
#include "path/PathEditor.h"

#include "path/PathEditorState.h"
#include "path/PathEditorView.h"
#include "platform/gdi/DrawApi.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/ModalLoops.h"
#include "platform/user/User.h"

namespace path {

namespace {

constexpr const char* kClassName = "PLTMOVEMENT";
constexpr int kKeep = 1;
constexpr int kDiscard = 0;

// One editor exists at a time.
PATHEDITINFO editInfo;
// True from the creation of the editor's window until its loop has ended: a window destroyed
// meanwhile (by its owner, say) ends the loop, and EditPath is not entered twice.
bool editorOpen = false;
// The editor's window until it is destroyed.
HWND editorWindow = 0;

int MouseX(LPARAM lParam) { return short(LOWORD(lParam)); }
int MouseY(LPARAM lParam) { return short(HIWORD(lParam)); }

// The cursor is set only when it changes.
void ShowArrow(bool arrow)
{
    if (arrow == editInfo.bArrow)
        return;
    SetCursor(arrow ? editInfo.hcurArrow : editInfo.hcurCross);
    editInfo.bArrow = arrow;
}

void OnMouseMove(HWND hwnd, int mx, int my)
{
    PATHEDITINFO& e = editInfo;
    const HDC hdc = GetDC(hwnd);
    if (e.drag == DragItem::None) {
        bool overHandle = ZoomHandleHit(e, mx, my);
        if (!overHandle) {
            SaveDC(hdc);
            SetEditorMapping(hdc, e);
            e.mouse = EditorToMain(hdc, mx, my);
            overHandle = HitTestHandles(e, e.mouse) != DragItem::None;
            RestoreDC(hdc, -1);
        }
        ShowArrow(!overHandle);
    } else if (e.drag == DragItem::Zoom) {
        DrawZoomFrame(hdc, e);
        MoveZoomHandle(e, mx - e.grab.x, my - e.grab.y);
        DrawZoomFrame(hdc, e);
    } else {
        SaveDC(hdc);
        SetEditorMapping(hdc, e);
        e.mouse = EditorToMain(hdc, mx, my);
        DragHandle(hdc, e, e.mouse);
        RestoreDC(hdc, -1);
    }
    ReleaseDC(hwnd, hdc);
}

void OnLeftButtonDown(HWND hwnd, int mx, int my)
{
    PATHEDITINFO& e = editInfo;
    const HDC hdc = GetDC(hwnd);
    if (ZoomHandleHit(e, mx, my)) {
        e.grab = POINT{mx - e.hx, my - e.hy};
        DrawZoomFrame(hdc, e);
        e.drag = DragItem::Zoom;
    } else {
        SaveDC(hdc);
        SetEditorMapping(hdc, e);
        e.mouse = EditorToMain(hdc, mx, my);
        e.drag = HitTestHandles(e, e.mouse);
        RestoreDC(hdc, -1);
    }
    ReleaseDC(hwnd, hdc);
}

void OnLeftButtonUp(HWND hwnd)
{
    if (editInfo.drag == DragItem::Zoom) {
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
    }
    editInfo.drag = DragItem::None;
}

void OnPaint(HWND hwnd)
{
    PAINTSTRUCT ps;
    const HDC hdc = BeginPaint(hwnd, &ps);
    SaveDC(hdc);
    PaintEditor(hdc, editInfo);
    RestoreDC(hdc, -1);
    EndPaint(hwnd, &ps);
}

// The main window's client area in a new memory DC (its size in mainW, mainH), or 0 when the
// bitmap cannot be made.
HDC SnapshotClient(HWND hwndMain, HBITMAP* hbm, HBITMAP* hbmOld)
{
    RECT client{};
    GetClientRect(hwndMain, &client);
    editInfo.mainW = client.right - client.left;
    editInfo.mainH = client.bottom - client.top;
    const HDC hdcMain = GetDC(hwndMain);
    const HDC hdcMem = CreateCompatibleDC(hdcMain);
    *hbm = hdcMem ? CreateCompatibleBitmap(hdcMain, editInfo.mainW, editInfo.mainH) : HBITMAP(0);
    if (!*hbm) {
        if (hdcMem)
            DeleteDC(hdcMem);
        if (hdcMain)
            ReleaseDC(hwndMain, hdcMain);
        return 0;
    }
    *hbmOld = SelectObject(hdcMem, *hbm);
    BitBlt(hdcMem, 0, 0, editInfo.mainW, editInfo.mainH, hdcMain, 0, 0, SRCCOPY);
    ReleaseDC(hwndMain, hdcMain);
    return hdcMem;
}

void ReleaseSnapshot(HDC hdcSnapshot, HBITMAP hbm, HBITMAP hbmOld)
{
    if (!hdcSnapshot)
        return;
    SelectObject(hdcSnapshot, hbmOld);
    DeleteObject(hbm);
    DeleteDC(hdcSnapshot);
}

} // namespace

LRESULT PathEditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_MOUSEMOVE: OnMouseMove(hwnd, MouseX(lParam), MouseY(lParam)); return 0;
    case WM_LBUTTONDOWN: OnLeftButtonDown(hwnd, MouseX(lParam), MouseY(lParam)); return 0;
    case WM_LBUTTONUP: OnLeftButtonUp(hwnd); return 0;
    case WM_LBUTTONDBLCLK: PostQuitMessage(kKeep); return 0;
    case WM_RBUTTONDBLCLK:
    case WM_CLOSE: PostQuitMessage(kDiscard); return 0;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN)
            PostQuitMessage(kKeep);
        else if (wParam == VK_ESCAPE)
            PostQuitMessage(kDiscard);
        return 0;
    case WM_DESTROY:
        if (editorOpen)
            PostQuitMessage(kDiscard);
        editorWindow = 0;
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

int EditPath(HWND hwndMain, PATHINFO* pathInfo, HINSTANCE hInstance)
{
    if (!pathInfo || editorOpen)
        return 0;
    PATHEDITINFO& e = editInfo;
    e = PATHEDITINFO{};
    e.hInstance = hInstance;
    e.h = 5;
    HBITMAP hbmSnapshot = 0;
    HBITMAP hbmOld = 0;
    e.hdcSnapshot = SnapshotClient(hwndMain, &hbmSnapshot, &hbmOld);

    WNDCLASS wc;
    wc.style = CS_DBLCLKS | CS_OWNDC | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW;
    wc.lpfnWndProc = PathEditWndProc;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIcon(0, IDI_APPLICATION);
    wc.hCursor = 0;
    wc.hbrBackground = GetStockObject(LTGRAY_BRUSH);
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = kClassName;
    if (!RegisterClass(&wc)) {
        ReleaseSnapshot(e.hdcSnapshot, hbmSnapshot, hbmOld);
        return 0;
    }

    // Modal: the main window takes no input while the editor is open.
    const bool mainWasEnabled = IsWindow(hwndMain) && !EnableWindow(hwndMain, FALSE);
    editorOpen = true;
    editorWindow = CreateWindow(kClassName, "", WS_VISIBLE | WS_MAXIMIZE | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwndMain, 0, hInstance, nullptr);
    const HWND hwnd = editorWindow;
    int code = kDiscard;
    if (hwnd) {
        RECT client{};
        GetClientRect(hwnd, &client);
        LoadPathState(e, *pathInfo, client.right - client.left, client.bottom - client.top);
        e.hbrNull = GetStockObject(NULL_BRUSH);
        e.hcurArrow = LoadCursor(0, IDC_ARROW);
        e.hcurCross = LoadCursor(0, IDC_CROSS);
        e.hcurOld = SetCursor(e.hcurArrow);
        e.bArrow = true;

        ShowWindow(hwnd, SW_SHOW);
        UpdateWindow(hwnd);
        // A modal loop of the window manager's: closing the main window under the editor ends
        // the editor first, as discarded, and reaches the main window after this loop, so the
        // program's quit is never taken here.
        const plt::user::ModalLoop modal(hwnd);
        MSG msg;
        BOOL got = TRUE;
        while (!modal.ending() && (got = GetMessage(&msg, 0, 0, 0)) > 0) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        code = !modal.ending() && got == 0 ? int(msg.wParam) : kDiscard;
    }
    editorOpen = false;
    if (mainWasEnabled)
        EnableWindow(hwndMain, TRUE);
    if (editorWindow)
        DestroyWindow(editorWindow);
    if (hwnd)
        SetCursor(e.hcurOld);
    UnregisterClass(kClassName, hInstance);
    ReleaseSnapshot(e.hdcSnapshot, hbmSnapshot, hbmOld);
    e.hdcSnapshot = 0;

    if (code != kKeep)
        return 0;
    StorePathState(e, *pathInfo);
    return 1;
}

} // namespace path
