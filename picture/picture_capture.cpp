#include "picture/picture_capture.h"
#include <string.h>
#include <algorithm>
#include <vector>
#include "front/dialog_front.h"
#include "outline/outline_window.h"
#include "core/dpi_scale.h"
#include "options/dpi_follow.h"
#include "screen/capture_exclusion.h"
#include "loupe/loupe.h"
#include "screen/snap_capture.h"
#include "screen/still_source.h"
#include "marker/marker_keyboard.h"
#include "screen/clock.h"

namespace {

// ms: the screen beneath has repainted long before this, unless a program beneath hangs.
const DWORD kSettleLimit = 400;
// ms between two looks at the screen while nothing arrives to be painted.
const DWORD kLookPause = 2;
// ms the places the windows left must show the same pixels before the copy counts: a program that
// paints in two strokes (a background, then its content) is done by then.
const double kHoldMs = 8.0;
// ms after stepping out from which a place that still shows what it showed before counts as the
// picture beneath: the window there had not reached the screen yet, or looked like what lies under
// it. The screen beneath repaints well within this under Wine (about 40 ms when busy).
const double kUnchangedMs = 80.0;

// Pixels around a framed window's rectangle that its frame may cover, at 100 %.
const int kFrameMargin = 8;

struct CSteppedOut {
    HWND window;
    RECT box;                      // its visible pixels inside the area, on the screen
    std::vector<uint32_t> before;  // those pixels before it stepped out
    std::vector<uint32_t> last;    // at the last look
    bool changed;                  // they have shown something else since it stepped out
};

// The windows out of the picture until StepBackIn.
struct CAway {
    std::vector<HWND> windows;
    bool exclusion;
    HWND active;
    HWND keys;
    bool held;    // the dialog in front stays as it is until the windows are back
};

struct CWindowsFound {
    std::vector<HWND> windows;
};

CStepOutReport g_report = {};
CAway g_away = {};

BOOL CALLBACK CollectWindow(HWND window, LPARAM param)
{
    CWindowsFound& found = *reinterpret_cast<CWindowsFound*>(param);
    if (IsWindowVisible(window) &&
        (IsOwnWindow(window) || window == OutlineWindow() || window == LoupeWindow())) {
        found.windows.push_back(window);
    }
    return TRUE;
}

std::vector<HWND> KowrelWindows()
{
    CWindowsFound found;
    EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

// The pixels of a box on the screen, read from the picture of the area.
void ReadBox(const RECT& box, const RECT& area, const CPixelBitmap& picture, std::vector<uint32_t>* pixels)
{
    pixels->clear();
    for (int row = box.top; row < box.bottom; ++row) {
        const uint32_t* line =
            picture.bits + static_cast<size_t>(row - area.top) * picture.width + (box.left - area.left);
        pixels->insert(pixels->end(), line, line + (box.right - box.left));
    }
}

// Copies the boxes from the screen into the picture at their places, one small copy each.
void CopyBoxes(const std::vector<CSteppedOut>& out, const RECT& area, CPixelBitmap* picture, HDC screen)
{
    for (const CSteppedOut& s : out) {
        BitBlt(picture->dc, s.box.left - area.left, s.box.top - area.top, s.box.right - s.box.left,
               s.box.bottom - s.box.top, screen, s.box.left, s.box.top, SRCCOPY | CAPTUREBLT);
    }
    GdiFlush();
}

// Hides or shows the windows in one batch, leaving their places and the activation alone.
// (Shapes lying outside the windows instead, which keep the activation, were no quicker under Wine.)
void ShowAll(const std::vector<HWND>& windows, bool show)
{
    const UINT flags = (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                       SWP_NOACTIVATE;
    HDWP batch = BeginDeferWindowPos(static_cast<int>(windows.size()));
    for (HWND window : windows) {
        if (batch) {
            batch = DeferWindowPos(batch, window, nullptr, 0, 0, 0, 0, flags);
        }
    }
    if (batch) {
        EndDeferWindowPos(batch);
        return;
    }
    // A batch the system could not make: one by one.
    for (HWND window : windows) {
        SetWindowPos(window, nullptr, 0, 0, 0, 0, flags);
    }
}

// The windows in the order of the z-order from the bottom up. Shown again in that order, each comes
// in front of those shown before it on the screen as it is in the window list, also where the
// window system raises a window on the screen only as it is shown with no shown window before it
// in the list (Wine's): so they are in front of a window shown while they were out (a frozen
// screen's still).
std::vector<HWND> LowestFirst(const std::vector<HWND>& windows)
{
    std::vector<HWND> order;
    for (HWND w = GetTopWindow(nullptr); w && order.size() < windows.size(); w = GetWindow(w, GW_HWNDNEXT)) {
        if (std::find(windows.begin(), windows.end(), w) != windows.end()) {
            order.push_back(w);
        }
    }
    std::reverse(order.begin(), order.end());
    return order.size() == windows.size() ? order : windows;
}

// Dispatches what is there to paint (windows of this thread beneath, such as a picture the user
// measures in the same program) and takes the messages other threads send. True when anything
// was painted.
bool PaintPending()
{
    bool painted = false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
        DispatchMessageW(&msg);
        painted = true;
    }
    return painted;
}

// The copy of the whole area into the picture, made on a thread of its own while the windows
// step out: outside the places they leave nothing changes, and those places are looked at again.
struct CAreaCopy {
    RECT area;
    CPixelBitmap* picture;
    bool copied;
    double ms;
};

DWORD WINAPI CopyArea(void* param)
{
    CAreaCopy& c = *static_cast<CAreaCopy*>(param);
    const double start = NowMs();
    HDC screen = GetDC(nullptr);
    c.copied = screen && BitBlt(c.picture->dc, 0, 0, c.area.right - c.area.left, c.area.bottom - c.area.top, screen,
                                c.area.left, c.area.top, SRCCOPY | CAPTUREBLT) != FALSE;
    GdiFlush();
    if (screen) {
        ReleaseDC(nullptr, screen);
    }
    c.ms = NowMs() - start;
    return 0;
}

// Waits until every place a window left shows something else (or kUnchangedMs have passed since
// stepping out at outAt) and has held still for kHoldMs, with nothing painted meanwhile; the last
// look at those places is in the picture. Bounded by kSettleLimit.
void WaitForRepaint(std::vector<CSteppedOut>* out, const RECT& area, CPixelBitmap* picture, HDC screen, double outAt)
{
    const double start = NowMs();
    g_report.settled = out->empty();
    if (out->empty()) {
        return;
    }
    double stillSince = 0;
    std::vector<uint32_t> now;
    for (bool first = true;; first = false) {
        if (!first) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, kLookPause, QS_PAINT | QS_SENDMESSAGE);
        }
        const bool painted = PaintPending();
        CopyBoxes(*out, area, picture, screen);
        ++g_report.looks;
        const double seen = NowMs();
        if (first || painted) {
            stillSince = seen;
        }
        for (CSteppedOut& s : *out) {
            ReadBox(s.box, area, *picture, &now);
            if (first || now != s.last) {
                s.last.swap(now);
                s.changed = s.changed || s.last != s.before;
                stillSince = seen;
            }
        }
        bool all = true;
        for (const CSteppedOut& s : *out) {
            all = all && s.changed;
        }
        const double at = NowMs();
        if ((all || at - outAt >= kUnchangedMs) && at - stillSince >= kHoldMs) {
            g_report.settled = true;
            return;
        }
        if (at - start > kSettleLimit) {
            return;
        }
    }
}

} // namespace

RECT VisibleBoxIn(HWND window, const RECT& area)
{
    RECT box = {0, 0, 0, 0};
    RECT rect;
    if (!GetWindowRect(window, &rect)) {
        SetRectEmpty(&box);
        return box;
    }
    // A window with a frame shows pixels around its rectangle too: a window manager's frame (Wine
    // under a Linux desktop draws its border a pixel outside), or the system's border and shadow.
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    if (style & (WS_CAPTION | WS_THICKFRAME | WS_DLGFRAME | WS_BORDER)) {
        const int margin = ScaleByDpi(kFrameMargin, WindowDpi(window), kBaseDpi);
        InflateRect(&rect, margin, margin);
    }
    if (!IntersectRect(&box, &rect, &area)) {
        SetRectEmpty(&box);
        return box;
    }
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    if (!shape) {
        return box;
    }
    const int kind = GetWindowRgn(window, shape);
    if (kind == NULLREGION) {
        SetRectEmpty(&box);
    } else if (kind == SIMPLEREGION || kind == COMPLEXREGION) {
        OffsetRgn(shape, rect.left, rect.top);
        HRGN cut = CreateRectRgnIndirect(&box);
        if (cut) {
            if (CombineRgn(shape, shape, cut, RGN_AND) == NULLREGION) {
                SetRectEmpty(&box);
            } else {
                GetRgnBox(shape, &box);
            }
            DeleteObject(cut);
        }
    }
    DeleteObject(shape);
    return box;
}

bool CaptureBeneathKowrelStayingOut(const RECT& area, const std::vector<HWND>& drawnOver, CPixelBitmap* picture)
{
    StepBackIn();
    *picture = CPixelBitmap();
    g_report = CStepOutReport();
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0 || !MakePixelBitmap(width, height, picture)) {
        return false;
    }
    // A frozen screen: the still is the picture beneath Kowrel, and no window steps out.
    if (ReadStill(area, picture->bits, width)) {
        g_report.settled = true;
        return true;
    }
    HDC screen = GetDC(nullptr);
    if (!screen) {
        FreePixelBitmap(picture);
        return false;
    }

    // The windows that show pixels in the area step out; those elsewhere, or showing nothing
    // there, are not in the picture anyway. Where the system can leave windows out of captures,
    // they are left out for this moment alone; elsewhere they are hidden and shown again.
    const bool exclude = CanExcludeFromCapture();
    std::vector<CSteppedOut> out;
    for (HWND window : KowrelWindows()) {
        if (std::find(drawnOver.begin(), drawnOver.end(), window) != drawnOver.end()) {
            continue;
        }
        const RECT box = VisibleBoxIn(window, area);
        if (IsRectEmpty(&box)) {
            continue;
        }
        CSteppedOut s;
        s.window = window;
        s.box = box;
        s.changed = false;
        out.push_back(s);
    }
    g_report.windows = static_cast<int>(out.size());

    g_away.active = GetForegroundWindow();
    g_away.keys = KeyboardMarker();
    g_away.exclusion = false;
    g_away.windows.clear();
    g_away.held = true;
    HoldTheFront();
    double mark = NowMs();
    if (!out.empty()) {
        // What those places show now, to tell when they show something else; Kowrel's own paints
        // that are due first (and, under Wine, what its windows drew is put on the screen when no
        // message is left).
        PaintPending();
        CopyBoxes(out, area, picture, screen);
        for (CSteppedOut& s : out) {
            ReadBox(s.box, area, *picture, &s.before);
        }
        g_report.firstLookMs = NowMs() - mark;
    }
    mark = NowMs();
    CAreaCopy copy = {area, picture, false, 0.0};
    HANDLE copier = out.empty() ? nullptr : CreateThread(nullptr, 0, CopyArea, &copy, 0, nullptr);
    if (!out.empty()) {
        if (exclude) {
            BeginCaptureExclusion();
            g_away.exclusion = true;
        }
        // A window the system does not leave out (every window, where it cannot) is hidden.
        for (const CSteppedOut& s : out) {
            if (!LeftOutOfCaptures(s.window)) {
                g_away.windows.push_back(s.window);
            }
        }
        if (!g_away.windows.empty()) {
            ShowAll(g_away.windows, false);
        }
    }
    g_report.outMs = NowMs() - mark;
    const double outAt = NowMs();
    if (copier) {
        WaitForSingleObject(copier, INFINITE);
        CloseHandle(copier);
    } else {
        CopyArea(&copy);
    }
    g_report.copyMs = copy.ms;
    const bool copied = copy.copied;
    mark = NowMs();
    if (copied) {
        WaitForRepaint(&out, area, picture, screen, outAt);
    }
    g_report.settleMs = NowMs() - mark;
    ReleaseDC(nullptr, screen);
    if (!copied) {
        FreePixelBitmap(picture);
        return false;
    }
    // The screen gives no alpha: the picture is opaque.
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        picture->bits[i] &= 0x00ffffff;
    }
    return true;
}

void StepBackIn()
{
    const double mark = NowMs();
    // Back as they were: in captures again where they were not left out before, or shown again
    // in their places in the z-order.
    if (!g_away.exclusion && g_away.windows.empty()) {
        if (g_away.held) {
            g_away.held = false;
            ReleaseTheFront();
        }
        return;
    }
    if (g_away.exclusion) {
        EndCaptureExclusion();
    }
    if (!g_away.windows.empty()) {
        ShowAll(LowestFirst(g_away.windows), true);
        HWND active = g_away.active;
        if (active && GetForegroundWindow() != active &&
            std::find(g_away.windows.begin(), g_away.windows.end(), active) != g_away.windows.end()) {
            SetForegroundWindow(active);
        }
        // A clicked marker lost the keys when the panel lost the activation: it has them again.
        HWND keys = g_away.keys;
        if (keys && IsWindow(keys) && IsWindowVisible(keys) && !KeyboardMarker()) {
            TakeKeyboard(keys);
        }
    }
    const bool held = g_away.held;
    g_away = CAway();
    if (held) {
        ReleaseTheFront();
    }
    g_report.backMs = NowMs() - mark;
}

bool CaptureBeneathKowrel(const RECT& area, const std::vector<HWND>& drawnOver, CPixelBitmap* picture)
{
    const bool taken = CaptureBeneathKowrelStayingOut(area, drawnOver, picture);
    StepBackIn();
    return taken;
}

CStepOutReport LastStepOut()
{
    return g_report;
}
