#include "freeze/still.h"
#include <vector>
#include "core/still_picture.h"
#include "core/view.h"
#include "screen/capture_exclusion.h"
#include "screen/own_windows.h"
#include "screen/still_source.h"
#include "screen/wine_check.h"

namespace {

const wchar_t kStillClass[] = L"KowrelStill";
// Posted to the first window of the still when something ends the freeze.
const UINT kEndMessage = WM_APP + 0x120;

struct CStillMonitor {
    RECT bounds;
    int frame;               // the frame's width, in pixels of the monitor
    CPixelBitmap picture;
    HWND hwnd;
};

std::vector<CStillMonitor> g_monitors;
std::vector<CStillPart> g_parts;
HBRUSH g_frameBrush = nullptr;
void (*g_ending)() = nullptr;
bool g_endPosted = false;
int g_restacks = 0;

const CStillMonitor* MonitorOf(HWND window)
{
    for (const CStillMonitor& m : g_monitors) {
        if (m.hwnd == window) {
            return &m;
        }
    }
    return nullptr;
}

// Kowrel's own windows and its drawing (the outline), not the still's.
bool IsKowrels(HWND window)
{
    return !IsStillWindow(window) && (IsOwnWindow(window) || window == DrawingWindowForCaptures());
}

// The first of Kowrel's shown windows that take clicks and show the screen point p, or null.
HWND KowrelWindowAt(POINT p)
{
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        RECT rect;
        if (!IsWindowVisible(w) || !IsKowrels(w) || w == DrawingWindowForCaptures() || !GetWindowRect(w, &rect) ||
            !PtInRect(&rect, p)) {
            continue;
        }
        HRGN shape = CreateRectRgn(0, 0, 0, 0);
        const int kind = shape ? GetWindowRgn(w, shape) : ERROR;
        const bool on = kind == ERROR || (kind != NULLREGION && PtInRegion(shape, p.x - rect.left, p.y - rect.top));
        if (shape) {
            DeleteObject(shape);
        }
        if (on) {
            return w;
        }
    }
    return nullptr;
}

void PlaceWindows(bool show);

// A press that reaches the still where one of Kowrel's windows lies in front of it on the screen,
// though the window list has it behind: Wine moves windows there as they repaint, unannounced, and
// gives a press to the first window of its list. The press goes on to that window (to the control
// under it, or to its frame), and the list is put right. The rest of a drag then goes to the
// window that took the mouse.
bool PassPressOn(UINT message, WPARAM wParam, POINT p)
{
    HWND window = RunningUnderWine() ? KowrelWindowAt(p) : nullptr;
    if (!window) {
        return false;
    }
    PlaceWindows(false);
    const LRESULT hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
    if (hit == HTCLIENT) {
        HWND target = window;
        POINT at = p;
        ScreenToClient(target, &at);
        for (HWND child; (child = ChildWindowFromPointEx(target, at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT)) &&
                         child != target;) {
            MapWindowPoints(target, child, &at, 1);
            target = child;
        }
        SendMessageW(target, message, wParam, MAKELPARAM(at.x, at.y));
    } else if (hit != HTNOWHERE && hit != HTTRANSPARENT && hit != HTERROR) {
        // The frame's own press (WM_NCLBUTTONDOWN and its kin lie 0x160 below the client's).
        SendMessageW(window, message - (WM_LBUTTONDOWN - WM_NCLBUTTONDOWN), static_cast<WPARAM>(hit),
                     MAKELPARAM(p.x, p.y));
    }
    return true;
}

void Paint(HWND window, HDC dc, const RECT& dirty)
{
    const CStillMonitor* m = MonitorOf(window);
    if (!m || !m->picture.dc) {
        return;
    }
    BitBlt(dc, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, m->picture.dc, dirty.left,
           dirty.top, SRCCOPY);
    const RECT client = {0, 0, m->bounds.right - m->bounds.left, m->bounds.bottom - m->bounds.top};
    RECT strips[4];
    StillFrameStrips(client, m->frame, strips);
    for (const RECT& strip : strips) {
        RECT part;
        if (g_frameBrush && IntersectRect(&part, &strip, &dirty)) {
            FillRect(dc, &part, g_frameBrush);
        }
    }
}

// Something ends the freeze: once, after the message that told it has been handled.
void AskToEnd()
{
    if (!g_endPosted && !g_monitors.empty() && g_monitors[0].hwnd) {
        g_endPosted = PostMessageW(g_monitors[0].hwnd, kEndMessage, 0, 0) != FALSE;
    }
}

LRESULT CALLBACK StillProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        if (dc) {
            Paint(window, dc, ps.rcPaint);
        }
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    // A click on the still does nothing: it neither activates it nor reaches what lies beneath.
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCHITTEST: {
        // The mouse over one of Kowrel's windows that the window list has behind the still (see
        // PassPressOn): the list is put right before a press comes.
        const POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (RunningUnderWine() && KowrelWindowAt(p)) {
            PlaceWindows(false);
        }
        return HTCLIENT;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: {
        POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(window, &p);
        PassPressOn(message, wParam, p);
        return 0;
    }
    case WM_ACTIVATEAPP:
        // Another program was activated: the screen is live again.
        if (!wParam) {
            AskToEnd();
        }
        return 0;
    case WM_DISPLAYCHANGE:
        // The monitors changed: the still no longer fits them.
        AskToEnd();
        return 0;
    case WM_DPICHANGED:
        // Pixel for pixel at every scale: the window keeps its monitor's rectangle.
        return 0;
    default:
        if (message == kEndMessage) {
            g_endPosted = false;
            if (g_ending && !g_monitors.empty()) {
                g_ending();
            }
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool RegisterStillClass()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = StillProc;
        wc.hInstance = g_hInstance;
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));    // IDC_ARROW
        wc.lpszClassName = kStillClass;
        registered = RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }
    return registered;
}

// The lowest of Kowrel's shown windows that lead the z-order, topmost, from the top: the still goes
// right under it. Hidden windows show nothing and are passed over.
HWND LowestLeadingKowrelWindow()
{
    HWND anchor = HWND_TOPMOST;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (IsStillWindow(w) || !IsWindowVisible(w)) {
            continue;
        }
        if (!IsKowrels(w) || (GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0) {
            break;
        }
        anchor = w;
    }
    return anchor;
}

// Puts the windows in their places right under Kowrel's; shows them when show is set.
void PlaceWindows(bool show)
{
    HWND after = LowestLeadingKowrelWindow();
    for (const CStillMonitor& m : g_monitors) {
        const UINT flags = SWP_NOACTIVATE | SWP_NOOWNERZORDER | (show ? SWP_SHOWWINDOW : SWP_NOMOVE | SWP_NOSIZE);
        SetWindowPos(m.hwnd, after, m.bounds.left, m.bounds.top, m.bounds.right - m.bounds.left,
                     m.bounds.bottom - m.bounds.top, flags);
        after = m.hwnd;
    }
}

// Kowrel's shown windows other than the still's, from the lowest up.
std::vector<HWND> KowrelWindowsLowestFirst()
{
    std::vector<HWND> windows;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (IsWindowVisible(w) && IsKowrels(w)) {
            windows.push_back(w);
        }
    }
    return std::vector<HWND>(windows.rbegin(), windows.rend());
}

// Moves a window to the front of its band, to the back first when it is there already, so that it
// really moves. The shown windows it owns count as hidden meanwhile (their style alone: they stay
// on the screen), since the window list keeps them before it.
void MoveToFront(HWND window, const std::vector<HWND>& shown)
{
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    const bool topmost = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    std::vector<HWND> owned;
    for (HWND w : shown) {
        if (GetWindow(w, GW_OWNER) == window) {
            owned.push_back(w);
            SetWindowLongW(w, GWL_STYLE, GetWindowLongW(w, GWL_STYLE) & ~WS_VISIBLE);
        }
    }
    if (GetTopWindow(nullptr) == window) {
        SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, flags);
    }
    SetWindowPos(window, topmost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0, flags);
    for (HWND w : owned) {
        SetWindowLongW(w, GWL_STYLE, GetWindowLongW(w, GWL_STYLE) | WS_VISIBLE);
    }
}

// Wine's window system puts a window in front on the screen only when it comes to the front of
// the window list with no shown window before it, whatever the list says otherwise: the still
// goes in front of everything on the screen, then Kowrel's windows one by one from the lowest up,
// each coming to the front in turn, so that the screen shows them in the list's order.
void RestackOnWinesScreen()
{
    ++g_restacks;
    const std::vector<HWND> kowrel = KowrelWindowsLowestFirst();
    for (const CStillMonitor& m : g_monitors) {
        MoveToFront(m.hwnd, kowrel);
    }
    for (HWND w : kowrel) {
        MoveToFront(w, kowrel);
    }
}

void FreeMonitors()
{
    for (CStillMonitor& m : g_monitors) {
        if (m.hwnd) {
            DestroyWindow(m.hwnd);
        }
        FreePixelBitmap(&m.picture);
    }
    g_monitors.clear();
    g_parts.clear();
}

} // namespace

bool MakeStill(CPixelBitmap* desktop, const RECT& box, const CMonitorList& monitors, const int* dpi)
{
    DestroyStill();
    if (!desktop->bits || monitors.count <= 0) {
        return false;
    }
    const CStillPart whole = {box, desktop->bits};
    for (int i = 0; i < monitors.count; ++i) {
        CStillMonitor m = {};
        m.bounds = monitors.monitor[i].bounds;
        m.frame = StillFrameWidth(dpi ? dpi[i] : 96);
        const int width = m.bounds.right - m.bounds.left;
        const int height = m.bounds.bottom - m.bounds.top;
        if (monitors.count == 1 && EqualRect(&m.bounds, &box)) {
            // One monitor, the whole picture: no second copy of it.
            m.picture = *desktop;
            *desktop = CPixelBitmap();
        } else if (MakePixelBitmap(width, height, &m.picture)) {
            CopyFromStill(&whole, 1, m.bounds, m.picture.bits, width, 0);
        } else {
            FreeMonitors();
            return false;
        }
        g_monitors.push_back(m);
    }
    return true;
}

bool ShowStill()
{
    if (g_monitors.empty() || !RegisterStillClass()) {
        FreeMonitors();
        return false;
    }
    if (!g_frameBrush) {
        g_frameBrush = CreateSolidBrush(kStillFrameColour);
    }
    for (CStillMonitor& m : g_monitors) {
        m.hwnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kStillClass, L"", WS_POPUP,
                                 m.bounds.left, m.bounds.top, m.bounds.right - m.bounds.left,
                                 m.bounds.bottom - m.bounds.top, nullptr, nullptr, g_hInstance, nullptr);
        if (!m.hwnd) {
            FreeMonitors();
            return false;
        }
    }
    g_parts.clear();
    for (const CStillMonitor& m : g_monitors) {
        const CStillPart part = {m.bounds, m.picture.bits};
        g_parts.push_back(part);
    }
    SetStillParts(g_parts.data(), static_cast<int>(g_parts.size()));
    g_endPosted = false;
    PlaceWindows(true);
    for (const CStillMonitor& m : g_monitors) {
        UpdateWindow(m.hwnd);
    }
    return true;
}

void KeepStillUnderKowrel()
{
    if (g_monitors.empty()) {
        return;
    }
    if (RunningUnderWine()) {
        RestackOnWinesScreen();
    } else {
        PlaceWindows(false);
    }
}

void KeepStillInPlace()
{
    bool passed = false;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (IsStillWindow(w)) {
            passed = true;
        } else if (passed && IsWindowVisible(w) && IsKowrels(w) && w != DrawingWindowForCaptures()) {
            PlaceWindows(false);
            return;
        }
    }
}

void DestroyStill()
{
    SetStillParts(nullptr, 0);
    FreeMonitors();
    g_endPosted = false;
}

namespace {
bool g_frozen = false;
} // namespace

bool ScreenFrozen()
{
    return g_frozen;
}

void SetScreenFrozen(bool frozen)
{
    g_frozen = frozen;
}

bool IsStillWindow(HWND window)
{
    return window && MonitorOf(window) != nullptr;
}

int StillCount()
{
    return static_cast<int>(g_monitors.size());
}

HWND StillWindow(int i)
{
    return i >= 0 && i < StillCount() ? g_monitors[static_cast<size_t>(i)].hwnd : nullptr;
}

RECT StillBounds(int i)
{
    const RECT none = {0, 0, 0, 0};
    return i >= 0 && i < StillCount() ? g_monitors[static_cast<size_t>(i)].bounds : none;
}

const CPixelBitmap* StillPicture(int i)
{
    return i >= 0 && i < StillCount() ? &g_monitors[static_cast<size_t>(i)].picture : nullptr;
}

int StillRestacks()
{
    return g_restacks;
}

void SetStillEnding(void (*end)())
{
    g_ending = end;
}
