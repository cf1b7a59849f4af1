#include "outline/outline_window.h"
#include <algorithm>
#include <vector>
#include "core/loupe_picture.h"
#include "core/measure.h"
#include "core/outline_place.h"
#include "core/view.h"
#include "screen/capture_exclusion.h"
#include "screen/monitor_list.h"
#include "screen/pixel_bitmap.h"
#include "screen/snap_capture.h"
#include "screen/wine_check.h"

namespace {

const wchar_t kOutlineClass[] = L"KowrelOutline";
// Posted to the outline when its place in the z-order changed.
const UINT WM_APP_OUTLINE_PLACE = WM_APP + 0x120;
// Under Wine the window is brought forward in the z-order after a repaint, when the picture reaches
// the screen while the program is idle, without being told (the screen keeps it under the markers).
// There its place is checked again once the repaints pause: putting it back at every step of a
// drag would cost more than the step itself. Windows keeps the order it is given.
const UINT_PTR kPlaceTimer = 0x121;
const UINT kPlaceDelay = 30;    // ms
// ms after a change of its pixels until the screen surely shows them: the change reaches the
// screen with the next frame the window system composes (Windows) or flushes (Wine).
const DWORD kOnScreenDelay = 100;

// Everything the outline window keeps between two recomputes.
struct COutlineState {
    HWND hwnd;
    COutlineShape shown;     // what the window shows now
    bool visible;
    bool screenKnown;
    COutlineBox screen;
    COutlinePlace place;     // the window's place on the screen
    COutlineBox aside;       // screen pixels left out for a moment (a capture beneath)
    bool asideChanged;       // the area left out changed since the last drawing
    COutlineBox asideDirty;  // the old and new areas left out: repainted with the next drawing
    HWND above;              // the window right above it when its place was last checked
    COLORREF key;            // the colour that stands for "no pixel"
    COLORREF keyGiven;       // the key the window system has
    bool keySet;
    // The pixels of each part now shown, and the box of those on the screen; the pixels shown
    // before the last change, kept so that a drag allocates nothing new.
    std::vector<COutlinePixel> part[kOutlinePartCount];
    std::vector<COutlinePixel> before[kOutlinePartCount];
    COutlineBox partBox[kOutlinePartCount];
    CPixelBitmap picture;    // of the window's size: its rows are the window's rows
    DWORD drawnAt;           // tick count of the last change of the pixels shown
};

COutlineState g_outline = {};

// A picture of exactly width x height: its rows are the window's rows.
bool MakePicture(int width, int height)
{
    CPixelBitmap& picture = g_outline.picture;
    if (picture.bits && width == picture.width && height == picture.height) {
        return true;
    }
    FreePixelBitmap(&picture);
    return MakePixelBitmap(width, height, &picture);
}

// Sets the picture's pixels of a part that lie in the window to one colour; ink leaves the area
// set aside alone.
void Plot(const std::vector<COutlinePixel>& pixels, uint32_t colour, bool ink)
{
    const COutlineBox& w = g_outline.place.window;
    const COutlineBox& a = g_outline.aside;
    const CPixelBitmap& picture = g_outline.picture;
    for (const COutlinePixel& p : pixels) {
        if (ink && p.x >= a.left && p.x < a.right && p.y >= a.top && p.y < a.bottom) {
            continue;
        }
        if (p.x >= w.left && p.x < w.right && p.y >= w.top && p.y < w.bottom) {
            picture.bits[static_cast<size_t>(p.y - w.top) * picture.width + (p.x - w.left)] = colour;
        }
    }
}

// Sets the picture's pixels inside a screen box to one colour.
void ClearArea(const COutlineBox& b, uint32_t colour)
{
    const COutlineBox& w = g_outline.place.window;
    const CPixelBitmap& picture = g_outline.picture;
    const int left = b.left > w.left ? b.left : w.left;
    const int top = b.top > w.top ? b.top : w.top;
    const int right = b.right < w.right ? b.right : w.right;
    const int bottom = b.bottom < w.bottom ? b.bottom : w.bottom;
    for (int y = top; y < bottom; ++y) {
        uint32_t* row = picture.bits + static_cast<size_t>(y - w.top) * picture.width;
        for (int x = left; x < right; ++x) {
            row[x - w.left] = colour;
        }
    }
}

// Screen rectangle to window rectangle.
RECT InWindow(const COutlineBox& b)
{
    const COutlineBox& w = g_outline.place.window;
    RECT r = {b.left - w.left, b.top - w.top, b.right - w.left, b.bottom - w.top};
    return r;
}

bool IsMarkerWindow(HWND window)
{
    for (int i = 0; window && i < kMarkerCount; ++i) {
        if (TenAt(i)->hwnd == window) {
            return true;
        }
    }
    return false;
}

// Puts the window right under the lowest marker window when a shown marker lies below it.
void PlaceUnderMarkers(HWND window)
{
    HWND lowest = nullptr;
    bool markerBelow = false;
    bool passed = false;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == window) {
            passed = true;
        } else if (IsMarkerWindow(w)) {
            lowest = w;
            markerBelow = markerBelow || (passed && IsWindowVisible(w));
        }
    }
    if (markerBelow) {
        SetWindowPos(window, lowest, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    g_outline.above = GetWindow(window, GW_HWNDPREV);
}

// Wine may bring the window forward as it shows or paints it, and an activated panel brings the
// markers it owns forward as a block, which Wine may put right under the outline. While the window
// right above it is the one found at the last check and the one right below it is no marker,
// nothing moved, and two calls tell.
void KeepUnderMarkers(HWND window)
{
    if (GetWindow(window, GW_HWNDPREV) != g_outline.above || IsMarkerWindow(GetWindow(window, GW_HWNDNEXT))) {
        PlaceUnderMarkers(window);
    }
}

void Paint(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (dc && g_outline.picture.dc) {
        const RECT& r = ps.rcPaint;
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, g_outline.picture.dc, r.left, r.top,
               SRCCOPY);
    }
    EndPaint(window, &ps);
    if (RunningUnderWine()) {
        SetTimer(window, kPlaceTimer, kPlaceDelay, nullptr);
    }
}

LRESULT CALLBACK OutlineWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCHITTEST:
        // Every click goes to whatever lies under the line.
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;
    case WM_WINDOWPOSCHANGED:
        if (!(reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOZORDER)) {
            PostMessageW(window, WM_APP_OUTLINE_PLACE, 0, 0);
        }
        break;
    case WM_APP_OUTLINE_PLACE:
        PlaceUnderMarkers(window);
        return 0;
    case WM_TIMER:
        if (wParam == kPlaceTimer) {
            KillTimer(window, kPlaceTimer);
            KeepUnderMarkers(window);
            return 0;
        }
        break;
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_DISPLAYCHANGE:
        g_outline.screenKnown = false;
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterOutlineClass()
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    if (GetClassInfoExW(g_hInstance, kOutlineClass, &wc)) {
        return true;
    }
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = OutlineWndProc;
    wc.hInstance = g_hInstance;
    wc.lpszClassName = kOutlineClass;
    return RegisterClassExW(&wc) != 0;
}

void ForgetParts()
{
    for (int i = 0; i < kOutlinePartCount; ++i) {
        g_outline.part[i].clear();
        g_outline.partBox[i] = COutlineBox();
    }
}

// A hidden window shows nothing: the next shape is drawn from scratch.
void Hide()
{
    if (g_outline.visible) {
        ShowWindow(g_outline.hwnd, SW_HIDE);
        g_outline.visible = false;
        g_outline.drawnAt = GetTickCount();
    }
    ForgetParts();
}

} // namespace

void CreateOutline()
{
    if (g_outline.hwnd || !RegisterOutlineClass()) {
        return;
    }
    // Layered and transparent together take the window out of hit testing everywhere. It has no
    // owner: activating the panel would bring an owned outline above the markers.
    const DWORD exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT |
                          WS_EX_LAYERED;
    g_outline.hwnd = CreateWindowExW(exStyle, kOutlineClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr,
                                     nullptr, g_hInstance, nullptr);
    if (!g_outline.hwnd) {
        return;
    }
    g_outline.visible = false;
    g_outline.shown = COutlineShape();
    SetWindowPos(g_outline.hwnd, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    // Kowrel's own drawing: snapping captures leave its pixels out.
    SetOwnDrawingTest(OutlineCovers);
    SetOwnDrawingAside(LeaveOutlineOut);
    SetDrawingWindowForCaptures(g_outline.hwnd);
}

void DestroyOutline()
{
    SetOwnDrawingTest(nullptr);
    SetOwnDrawingAside(nullptr);
    SetDrawingWindowForCaptures(nullptr);
    if (g_outline.hwnd) {
        DestroyWindow(g_outline.hwnd);
    }
    g_outline.hwnd = nullptr;
    g_outline.visible = false;
    g_outline.keySet = false;
    g_outline.shown = COutlineShape();
    // An area left out for a moment that outlives the window (the loupe up at the end) is not
    // left out of the next one.
    g_outline.aside = COutlineBox();
    g_outline.asideDirty = COutlineBox();
    g_outline.asideChanged = false;
    ForgetParts();
    FreePixelBitmap(&g_outline.picture);
}

HWND OutlineWindow()
{
    return g_outline.hwnd;
}

COutlineBox VirtualScreenBox()
{
    if (!g_outline.screenKnown) {
        const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
        const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
        g_outline.screen.left = left;
        g_outline.screen.top = top;
        g_outline.screen.right = left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
        g_outline.screen.bottom = top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
        g_outline.screenKnown = true;
    }
    return g_outline.screen;
}

void ShowOutline(const COutlineShape& shape)
{
    HWND window = g_outline.hwnd;
    if (!window) {
        return;
    }
    if (!OutlineShown(shape)) {
        g_outline.shown = shape;
        Hide();
        return;
    }
    if (g_outline.visible && !g_outline.asideChanged && SameOutline(shape, g_outline.shown)) {
        return;
    }

    // The parts that changed get their new pixels; the others keep theirs.
    const COutlineBox screen = VirtualScreenBox();
    COutlineBox dirtyAside = {0, 0, 0, 0};
    const bool recolour = !g_outline.visible || shape.colour != g_outline.shown.colour;
    if (g_outline.asideChanged) {
        dirtyAside = g_outline.asideDirty;
    }
    g_outline.asideChanged = false;
    g_outline.asideDirty = COutlineBox();
    bool changed[kOutlinePartCount];
    std::vector<COutlinePixel>* before = g_outline.before;
    COutlineBox dirty = {0, 0, 0, 0};
    COutlineBox box = {0, 0, 0, 0};
    for (int i = 0; i < kOutlinePartCount; ++i) {
        changed[i] = recolour || !SameOutlinePart(shape, g_outline.shown, i);
        if (changed[i]) {
            dirty = BoxUnion(dirty, g_outline.partBox[i]);
            before[i].swap(g_outline.part[i]);
            g_outline.part[i].clear();
            AppendOutlinePart(shape, i, &g_outline.part[i]);
            g_outline.partBox[i] = PixelBox(g_outline.part[i], screen);
            dirty = BoxUnion(dirty, g_outline.partBox[i]);
        }
        box = BoxUnion(box, g_outline.partBox[i]);
    }
    g_outline.shown = shape;
    if (BoxEmpty(box)) {
        Hide();
        return;
    }
    // The picture is the shape: every pixel in the key colour is left out, on the screen and for
    // the mouse. The key differs from the ink in its lowest bit.
    g_outline.key = shape.colour ^ 1;
    const uint32_t key = PixelFromColour(g_outline.key);
    const uint32_t ink = PixelFromColour(shape.colour);

    if (!recolour && PlaceServes(g_outline.place, box, screen)) {
        // The window stays: the old pixels of the changed parts go, every part is drawn again
        // (a crossing may have lost a pixel), and only the changed area is repainted. The window
        // system rebuilds the shape from this one flush.
        GdiFlush();
        for (int i = 0; i < kOutlinePartCount; ++i) {
            if (changed[i]) {
                Plot(before[i], key, false);
            }
        }
        if (!BoxEmpty(dirtyAside)) {
            // The area left out now loses its ink; the parts are plotted again around it.
            ClearArea(g_outline.aside, key);
            dirty = BoxUnion(dirty, dirtyAside);
        }
        for (int i = 0; i < kOutlinePartCount; ++i) {
            Plot(g_outline.part[i], ink, true);
        }
        const RECT r = InWindow(dirty);
        InvalidateRect(window, &r, FALSE);
        UpdateWindow(window);
        g_outline.drawnAt = GetTickCount();
        return;
    }

    // A new place around the shape, with room for the next steps of a drag.
    const CMonitorList& monitors = Monitors();
    COutlineBox works[kMonitorCapacity];
    int workCount = 0;
    for (int i = 0; i < monitors.count && workCount < kMonitorCapacity; ++i) {
        const RECT& work = monitors.monitor[i].work;
        const COutlineBox w = {work.left, work.top, work.right, work.bottom};
        works[workCount++] = w;
    }
    COutlinePlace place;
    PlaceOutline(box, screen, works, workCount, &place);
    const int width = place.window.right - place.window.left;
    const int height = place.window.bottom - place.window.top;
    if (width <= 0 || height <= 0 || !MakePicture(width, height)) {
        Hide();
        return;
    }
    g_outline.place = place;
    GdiFlush();
    std::fill(g_outline.picture.bits, g_outline.picture.bits + static_cast<size_t>(width) * height, key);
    for (int i = 0; i < kOutlinePartCount; ++i) {
        Plot(g_outline.part[i], ink, true);
    }
    if (!g_outline.keySet || g_outline.key != g_outline.keyGiven) {
        SetLayeredWindowAttributes(window, g_outline.key, 255, LWA_COLORKEY);
        g_outline.keyGiven = g_outline.key;
        g_outline.keySet = true;
    }
    SetWindowPos(window, nullptr, place.window.left, place.window.top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_SHOWWINDOW);
    g_outline.visible = true;
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    g_outline.drawnAt = GetTickCount();
    PlaceUnderMarkers(window);
}

void KeepOutlineUnderMarkers()
{
    if (g_outline.hwnd && g_outline.visible) {
        PlaceUnderMarkers(g_outline.hwnd);
    }
}

void LeaveOutlineOut(const RECT* area, bool now)
{
    COutlineBox aside = {0, 0, 0, 0};
    if (area) {
        aside.left = area->left;
        aside.top = area->top;
        aside.right = area->right;
        aside.bottom = area->bottom;
    }
    const COutlineBox& was = g_outline.aside;
    if (BoxEmpty(aside) && BoxEmpty(was)) {
        return;
    }
    if (aside.left == was.left && aside.top == was.top && aside.right == was.right && aside.bottom == was.bottom) {
        return;
    }
    g_outline.asideDirty = BoxUnion(BoxUnion(g_outline.asideDirty, was), aside);
    g_outline.aside = aside;
    g_outline.asideChanged = true;
    if (g_outline.visible && now) {
        ShowOutline(g_outline.shown);
    }
}

bool OutlineWithin(const COutlineShape& shape)
{
    if (!g_outline.visible) {
        return true;
    }
    // What is drawn is on the screen already: a paint still due would show other pixels.
    if (g_outline.hwnd && GetUpdateRect(g_outline.hwnd, nullptr, FALSE)) {
        return false;
    }
    const COutlineShape& shown = g_outline.shown;
    if (shown.colour != shape.colour) {
        return false;
    }
    for (int i = 0; i < kOutlinePartCount; ++i) {
        if (OutlinePartShown(shown, i) && !(OutlinePartShown(shape, i) && SameOutlinePart(shown, shape, i))) {
            return false;
        }
    }
    return true;
}

bool OutlineSettledOnScreen()
{
    return GetTickCount() - g_outline.drawnAt >= kOnScreenDelay;
}

bool OutlineCovers(int x, int y)
{
    const COutlineBox& b = g_outline.place.window;
    if (!g_outline.visible || !g_outline.picture.bits || x < b.left || x >= b.right || y < b.top ||
        y >= b.bottom) {
        return false;
    }
    GdiFlush();
    const CPixelBitmap& picture = g_outline.picture;
    const uint32_t pixel = picture.bits[static_cast<size_t>(y - b.top) * picture.width + (x - b.left)];
    return pixel != PixelFromColour(g_outline.key);
}

void ResolveOutlineFor(const CTriangle& triangle, COutlineShape* shape)
{
    const CTen& a = g_view.vertex[0];
    // A minimised panel hides its markers, and so the outline too.
    const bool shown = !(g_hPanel && IsIconic(g_hPanel));
    ResolveOutline(triangle, a.pointX, a.pointY, shown && g_view.outline, shown && g_view.circles,
                   a.haikei, VirtualScreenBox(), shape);
}

void UpdateOutline()
{
    CTriangle triangle;
    MeasureTriangle(&triangle);
    UpdateOutline(triangle);
}

void UpdateOutline(const CTriangle& triangle)
{
    // The window is made only once the triangle or the circles are switched on; made first, it
    // lies under the markers by itself.
    if (!g_outline.hwnd && (g_view.outline || g_view.circles)) {
        CreateOutline();
    }
    if (!g_outline.hwnd) {
        return;
    }
    COutlineShape shape;
    ResolveOutlineFor(triangle, &shape);
    ShowOutline(shape);
}
