#include "app/picture_capture.h"
#include <string.h>
#include <algorithm>
#include <vector>
#include "app/outline_window.h"
#include "screen/capture_exclusion.h"
#include "loupe/loupe.h"
#include "screen/snap_capture.h"
#include "marker/marker_keyboard.h"

namespace {

// ms: the screen beneath has repainted long before this, unless a program beneath hangs.
const DWORD kSettleLimit = 400;
// ms between two looks at the screen while nothing arrives to be painted.
const DWORD kLookPause = 4;

struct CSteppedOut {
    HWND window;
    RECT rect;                   // on the screen, cut to the capture's area
};

struct CWindowsFound {
    std::vector<HWND> windows;
};

CStepOutReport g_report = {};

double NowMs()
{
    LARGE_INTEGER t;
    LARGE_INTEGER f;
    QueryPerformanceCounter(&t);
    QueryPerformanceFrequency(&f);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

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

long long AreaOf(const RECT& r)
{
    return static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
}

// A copy from the screen costs a round trip and its pixels: under Wine one round trip costs about
// as much as this many pixels.
const long long kPixelsPerCopy = 256 * 1024;

// The screen's pixels of each rectangle, copied through the picture at their own places: in one
// copy of the box around them all, or one copy each where the box's extra pixels cost more than
// the extra copies; or in a copy of the whole area where that costs little more, which then is
// the picture once the screen holds still. True when the whole area was copied.
bool Look(const std::vector<CSteppedOut>& out, const RECT& area, CPixelBitmap* picture, HDC screen,
          std::vector<uint32_t>* pixels)
{
    pixels->clear();
    RECT all;
    SetRectEmpty(&all);
    long long sum = 0;
    for (const CSteppedOut& s : out) {
        UnionRect(&all, &all, &s.rect);
        sum += AreaOf(s.rect);
    }
    const bool whole = AreaOf(area) - AreaOf(all) <= kPixelsPerCopy;
    if (whole) {
        all = area;
    }
    bool copied = false;
    if (whole || AreaOf(all) - sum <= kPixelsPerCopy * static_cast<long long>(out.size() - 1)) {
        copied = BitBlt(picture->dc, all.left - area.left, all.top - area.top, all.right - all.left, all.bottom - all.top,
               screen, all.left, all.top, SRCCOPY | CAPTUREBLT) != FALSE;
    } else {
        for (const CSteppedOut& s : out) {
            BitBlt(picture->dc, s.rect.left - area.left, s.rect.top - area.top, s.rect.right - s.rect.left,
                   s.rect.bottom - s.rect.top, screen, s.rect.left, s.rect.top, SRCCOPY | CAPTUREBLT);
        }
    }
    GdiFlush();
    for (const CSteppedOut& s : out) {
        for (int row = s.rect.top; row < s.rect.bottom; ++row) {
            const uint32_t* line = picture->bits + static_cast<size_t>(row - area.top) * picture->width +
                                   (s.rect.left - area.left);
            pixels->insert(pixels->end(), line, line + (s.rect.right - s.rect.left));
        }
    }
    return whole && copied;
}

// Hides or shows the windows in one batch, leaving their places and the activation alone.
// (Shapes lying outside the windows instead, which keep the activation, were no quicker under Wine.)
void ShowAll(const std::vector<CSteppedOut>& out, bool show)
{
    const UINT flags = (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                       SWP_NOACTIVATE;
    HDWP batch = BeginDeferWindowPos(static_cast<int>(out.size()));
    for (const CSteppedOut& s : out) {
        if (batch) {
            batch = DeferWindowPos(batch, s.window, nullptr, 0, 0, 0, 0, flags);
        }
    }
    if (batch) {
        EndDeferWindowPos(batch);
        return;
    }
    // A batch the system could not make: one by one.
    for (const CSteppedOut& s : out) {
        SetWindowPos(s.window, nullptr, 0, 0, 0, 0, flags);
    }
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

// Waits until the areas the windows left show something else and hold still: two looks in a row
// the same, with nothing painted between them. Bounded by kSettleLimit. True when it settled and
// the last look copied the whole area into the picture.
bool WaitForRepaint(const std::vector<CSteppedOut>& out, const RECT& area, CPixelBitmap* picture,
                    HDC screen, const std::vector<uint32_t>& before)
{
    std::vector<uint32_t> last;
    std::vector<uint32_t> now;
    const DWORD start = GetTickCount();
    bool changed = false;
    g_report.looks = 0;
    g_report.settled = false;
    for (;;) {
        const bool painted = PaintPending();
        const bool whole = Look(out, area, picture, screen, &now);
        ++g_report.looks;
        changed = changed || now != before;
        if (changed && !painted && now == last) {
            g_report.settled = true;
            return whole;
        }
        last.swap(now);
        if (GetTickCount() - start > kSettleLimit) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kLookPause, QS_PAINT | QS_SENDMESSAGE);
    }
}

} // namespace

bool CaptureBeneathKowrel(const RECT& area, const std::vector<HWND>& drawnOver, CPixelBitmap* picture)
{
    *picture = CPixelBitmap();
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0 || !MakePixelBitmap(width, height, picture)) {
        return false;
    }
    HDC screen = GetDC(nullptr);
    if (!screen) {
        FreePixelBitmap(picture);
        return false;
    }

    // The windows over the area step out; those elsewhere are not in the picture anyway.
    // Where the system can leave windows out of captures, they are left out for this moment
    // alone; elsewhere they are hidden and shown again.
    const bool exclude = CanExcludeFromCapture();
    std::vector<CSteppedOut> out;
    for (HWND window : KowrelWindows()) {
        RECT rect;
        RECT cut;
        if (!GetWindowRect(window, &rect) || !IntersectRect(&cut, &rect, &area) ||
            std::find(drawnOver.begin(), drawnOver.end(), window) != drawnOver.end()) {
            continue;
        }
        const CSteppedOut s = {window, cut};
        out.push_back(s);
    }
    g_report = CStepOutReport();
    g_report.windows = static_cast<int>(out.size());

    HWND active = GetForegroundWindow();
    HWND keys = KeyboardMarker();
    double mark = NowMs();
    bool taken = false;
    if (!out.empty()) {
        std::vector<uint32_t> before;
        Look(out, area, picture, screen, &before);
        g_report.firstLookMs = NowMs() - mark;
        mark = NowMs();
        if (exclude) {
            BeginCaptureExclusion();
        } else {
            ShowAll(out, false);
        }
        g_report.outMs = NowMs() - mark;
        mark = NowMs();
        taken = WaitForRepaint(out, area, picture, screen, before);
        g_report.settleMs = NowMs() - mark;
    } else {
        g_report.settled = true;
    }
    mark = NowMs();

    // The last look may have been the copy of the whole area already.
    const bool copied = taken || BitBlt(picture->dc, 0, 0, width, height, screen, area.left, area.top,
                                        SRCCOPY | CAPTUREBLT) != FALSE;
    GdiFlush();
    ReleaseDC(nullptr, screen);
    g_report.copyMs = NowMs() - mark;
    mark = NowMs();

    // Back as they were: in captures again where they were not left out before, or shown again
    // in their places in the z-order.
    if (exclude && !out.empty()) {
        EndCaptureExclusion();
    } else if (!out.empty()) {
        ShowAll(out, true);
    }
    if (!exclude && active && GetForegroundWindow() != active) {
        for (const CSteppedOut& s : out) {
            if (s.window == active) {
                SetForegroundWindow(active);
                break;
            }
        }
    }
    // A clicked marker lost the keys when the panel lost the activation: it has them again.
    if (keys && IsWindow(keys) && IsWindowVisible(keys) && !KeyboardMarker()) {
        TakeKeyboard(keys);
    }
    g_report.backMs = NowMs() - mark;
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

CStepOutReport LastStepOut()
{
    return g_report;
}
