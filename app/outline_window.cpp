#include "app/outline_window.h"
#include <vector>
#include "core/measure.h"
#include "core/view.h"

namespace {

const wchar_t kOutlineClass[] = L"KowrelOutline";

// Everything the outline window keeps between two recomputes.
struct COutlineState {
    HWND hwnd;
    COutlineShape shown;     // what the window shows now
    bool visible;
    bool screenKnown;
    COutlineBox screen;
    std::vector<COutlinePixel> pixels;
    std::vector<COutlineSpan> spans;
    std::vector<char> regionData;
};

COutlineState g_outline = {};

void Paint(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (dc) {
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(g_outline.shown.colour);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
    }
    EndPaint(window, &ps);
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

// The region of the spans, in coordinates of the box's top-left corner; null when it cannot be made.
HRGN SpanRegion(const std::vector<COutlineSpan>& spans, const COutlineBox& box)
{
    const size_t bytes = sizeof(RGNDATAHEADER) + spans.size() * sizeof(RECT);
    g_outline.regionData.resize(bytes);
    RGNDATA* data = reinterpret_cast<RGNDATA*>(g_outline.regionData.data());
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = static_cast<DWORD>(spans.size());
    data->rdh.nRgnSize = static_cast<DWORD>(spans.size() * sizeof(RECT));
    data->rdh.rcBound.left = 0;
    data->rdh.rcBound.top = 0;
    data->rdh.rcBound.right = box.right - box.left;
    data->rdh.rcBound.bottom = box.bottom - box.top;
    RECT* rects = reinterpret_cast<RECT*>(data->Buffer);
    for (size_t i = 0; i < spans.size(); ++i) {
        const COutlineSpan& s = spans[i];
        rects[i].left = s.left - box.left;
        rects[i].top = s.y - box.top;
        rects[i].right = s.right - box.left;
        rects[i].bottom = s.y - box.top + 1;
    }
    return ExtCreateRegion(nullptr, static_cast<DWORD>(bytes), data);
}

// The marker window lowest in the z-order; the outline goes right under it, so that every marker
// stays above the outline.
HWND LowestMarker()
{
    HWND lowest = nullptr;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        for (int i = 0; i < kMarkerCount; ++i) {
            if (TenAt(i)->hwnd == w) {
                lowest = w;
            }
        }
    }
    return lowest ? lowest : HWND_TOPMOST;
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
    SetLayeredWindowAttributes(g_outline.hwnd, 0, 255, LWA_ALPHA);
    g_outline.visible = false;
    g_outline.shown = COutlineShape();
    OutlineJoinsBand();
}

void DestroyOutline()
{
    if (g_outline.hwnd) {
        DestroyWindow(g_outline.hwnd);
    }
    g_outline.hwnd = nullptr;
    g_outline.visible = false;
    g_outline.shown = COutlineShape();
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
    COutlineShape previous = g_outline.shown;
    previous.colour = shape.colour;
    g_outline.shown = shape;
    if (g_outline.visible && SameOutline(shape, previous)) {
        // Only the colour changed.
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        return;
    }

    COutlineBox box;
    OutlineSpans(shape, VirtualScreenBox(), &g_outline.pixels, &g_outline.spans, &box);
    if (g_outline.spans.empty()) {
        Hide();
        return;
    }
    HRGN region = SpanRegion(g_outline.spans, box);
    if (!region) {
        Hide();
        return;
    }
    // The window system owns the region from here on and frees the one it replaces.
    SetWindowRgn(window, region, FALSE);
    SetWindowPos(window, nullptr, box.left, box.top, box.right - box.left, box.bottom - box.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_SHOWWINDOW);
    g_outline.visible = true;
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    // Painting may bring the window forward under Wine: its place under the markers comes last.
    SetWindowPos(window, LowestMarker(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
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

void OutlineJoinsBand()
{
    if (g_outline.hwnd) {
        SetWindowPos(g_outline.hwnd, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
}
