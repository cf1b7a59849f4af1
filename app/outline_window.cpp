#include "app/outline_window.h"
#include <algorithm>
#include <vector>
#include "core/measure.h"
#include "core/view.h"
#include "marker/monitor_list.h"

namespace {

const wchar_t kOutlineClass[] = L"KowrelOutline";
// Posted to the outline when its place in the z-order changed.
const UINT WM_APP_OUTLINE_PLACE = WM_APP + 0x120;

// Everything the outline window keeps between two recomputes.
struct COutlineState {
    HWND hwnd;
    COutlineShape shown;     // what the window shows now
    bool visible;
    bool screenKnown;
    COutlineBox screen;
    COutlineBox box;         // the window's place on the screen
    COLORREF key;            // the colour that stands for "no pixel"
    COLORREF keyGiven;       // the key the window system has
    bool keySet;
    std::vector<COutlinePixel> pixels;
    std::vector<COutlineSpan> spans;
    // The picture: a top-down 32-bit bitmap of at least the window's size, grown as needed.
    HDC memory;
    HBITMAP bitmap;
    HGDIOBJ previousBitmap;
    DWORD* bits;
    int width;
    int height;
};

COutlineState g_outline = {};

DWORD DibColour(COLORREF c)
{
    return (static_cast<DWORD>(GetRValue(c)) << 16) | (static_cast<DWORD>(GetGValue(c)) << 8) |
           GetBValue(c);
}

void FreePicture()
{
    if (g_outline.memory) {
        SelectObject(g_outline.memory, g_outline.previousBitmap);
        DeleteDC(g_outline.memory);
    }
    if (g_outline.bitmap) {
        DeleteObject(g_outline.bitmap);
    }
    g_outline.memory = nullptr;
    g_outline.bitmap = nullptr;
    g_outline.previousBitmap = nullptr;
    g_outline.bits = nullptr;
    g_outline.width = 0;
    g_outline.height = 0;
}

// Room for a picture of width x height; a larger one is kept, so that a drag seldom allocates.
bool EnsurePicture(int width, int height)
{
    if (g_outline.bits && width <= g_outline.width && height <= g_outline.height) {
        return true;
    }
    const int w = std::max(width, g_outline.width) + 64;
    const int h = std::max(height, g_outline.height) + 64;
    FreePicture();
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    g_outline.bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    g_outline.memory = CreateCompatibleDC(nullptr);
    if (!g_outline.bitmap || !g_outline.memory || !bits) {
        FreePicture();
        return false;
    }
    g_outline.previousBitmap = SelectObject(g_outline.memory, g_outline.bitmap);
    g_outline.bits = static_cast<DWORD*>(bits);
    g_outline.width = w;
    g_outline.height = h;
    return true;
}

// The spans in the colour, everything else in the key colour.
void DrawPicture(const std::vector<COutlineSpan>& spans, const COutlineBox& box, COLORREF colour)
{
    GdiFlush();
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    const DWORD key = DibColour(g_outline.key);
    const DWORD ink = DibColour(colour);
    for (int y = 0; y < h; ++y) {
        DWORD* row = g_outline.bits + static_cast<size_t>(y) * g_outline.width;
        std::fill(row, row + w, key);
    }
    for (const COutlineSpan& s : spans) {
        DWORD* row = g_outline.bits + static_cast<size_t>(s.y - box.top) * g_outline.width;
        std::fill(row + (s.left - box.left), row + (s.right - box.left), ink);
    }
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
}

// Wine may bring the window forward as it shows or paints it; in the usual case a marker lies
// right above the outline, and one call tells.
void KeepUnderMarkers(HWND window)
{
    if (!IsMarkerWindow(GetWindow(window, GW_HWNDPREV))) {
        PlaceUnderMarkers(window);
    }
}

void Paint(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (dc && g_outline.memory) {
        BitBlt(dc, 0, 0, g_outline.box.right - g_outline.box.left,
               g_outline.box.bottom - g_outline.box.top, g_outline.memory, 0, 0, SRCCOPY);
    }
    EndPaint(window, &ps);
    KeepUnderMarkers(window);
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

void Hide()
{
    if (g_outline.visible) {
        ShowWindow(g_outline.hwnd, SW_HIDE);
        g_outline.visible = false;
    }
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
}

void DestroyOutline()
{
    if (g_outline.hwnd) {
        DestroyWindow(g_outline.hwnd);
    }
    g_outline.hwnd = nullptr;
    g_outline.visible = false;
    g_outline.keySet = false;
    g_outline.shown = COutlineShape();
    FreePicture();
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
    if (g_outline.visible && SameOutline(shape, g_outline.shown)) {
        return;
    }
    g_outline.shown = shape;

    COutlineBox box;
    OutlineSpans(shape, VirtualScreenBox(), &g_outline.pixels, &g_outline.spans, &box);
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    if (g_outline.spans.empty() || !EnsurePicture(width, height)) {
        Hide();
        return;
    }
    // The picture is the shape: every pixel in the key colour is left out, on the screen and for
    // the mouse. The key differs from the ink in its lowest bit.
    g_outline.key = shape.colour ^ 1;
    DrawPicture(g_outline.spans, box, shape.colour);
    if (!g_outline.keySet || g_outline.key != g_outline.keyGiven) {
        SetLayeredWindowAttributes(window, g_outline.key, 255, LWA_COLORKEY);
        g_outline.keyGiven = g_outline.key;
        g_outline.keySet = true;
    }
    g_outline.box = box;
    // A popup that covers a whole work area is taken for a full-screen window, and a window
    // manager would then frame it and move it: the window stays one row short of that. A line on
    // the lowest row of such a screen goes undrawn.
    const CMonitorList& monitors = Monitors();
    int shownHeight = height;
    for (int i = 0; i < monitors.count; ++i) {
        const RECT& work = monitors.monitor[i].work;
        if (box.left <= work.left && box.right >= work.right && box.top <= work.top &&
            box.bottom >= work.bottom) {
            shownHeight = std::min(shownHeight, static_cast<int>(work.bottom - 1 - box.top));
        }
    }
    SetWindowPos(window, nullptr, box.left, box.top, width, shownHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_SHOWWINDOW);
    g_outline.visible = true;
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

bool OutlineCovers(int x, int y)
{
    const COutlineBox& b = g_outline.box;
    if (!g_outline.visible || !g_outline.bits || x < b.left || x >= b.right || y < b.top ||
        y >= b.bottom) {
        return false;
    }
    GdiFlush();
    const DWORD pixel = g_outline.bits[static_cast<size_t>(y - b.top) * g_outline.width + (x - b.left)];
    return pixel != DibColour(g_outline.key);
}

void ResolveCurrentOutline(COutlineShape* shape)
{
    CTriangle triangle;
    MeasureTriangle(&triangle);
    const CTen& a = g_view.vertex[0];
    // A minimised panel hides its markers, and so the outline too.
    const bool shown = !(g_hPanel && IsIconic(g_hPanel));
    ResolveOutline(triangle, a.pointX, a.pointY, shown && g_view.outline, shown && g_view.circles,
                   a.haikei, VirtualScreenBox(), shape);
}

void UpdateOutline()
{
    if (!g_outline.hwnd) {
        return;
    }
    COutlineShape shape;
    ResolveCurrentOutline(&shape);
    ShowOutline(shape);
}
