/*
 * Keeps a marker window's tip on a stored screen point and limits where that point may lie. Create
 * makes the window once markerIndex has been set, and MoveTo then decides from the point whether
 * the window is shown. MoveTo stores the point even without a window. ClampToArea changes stored
 * points only, so the windows follow at a later MoveTo.
 */
#include "marker/ten.h"
#include <math.h>
#include "marker/marker_window.h"
#include "res/resource.h"
#include "core/screen.h"
#include "core/view.h"

const wchar_t kTenProperty[] = L"TEN_POINTER";

namespace {

const int kOffScreenMargin = 256;
const int kBodyMargin = 26;

} // namespace

CTen::CTen()
    : pointX(0),
      pointY(0),
      haikei(RGB(255, 0, 0)),
      mojiIro(RGB(255, 255, 255)),
      muki(1),
      partnerPoint(nullptr),
      siblingPoints{nullptr, nullptr},
      show(false),
      markerIndex(-1),
      label{},
      labelX(0),
      labelY(0),
      region(nullptr),
      hwnd(nullptr),
      dragCursor{0, 0},
      dragPoint{0, 0},
      tipX(0),
      tipY(0),
      dragMode(0),
      cursorTurn(nullptr),
      cursorNo(nullptr),
      cursorArrow(nullptr),
      blinkCount(0),
      placed(false)
{
}

CTen::~CTen()
{
}

void CTen::Create(HWND owner, bool shown)
{
    // The label strings are numbered in marker order from the first id, so markerIndex must be set
    // before this call: the constructor leaves it at -1.
    LoadStringW(g_hInstance, IDS_MARKER_LABEL_FIRST + markerIndex, label, 8);
    hwnd = CreateDialogParamW(g_hInstance, MAKEINTRESOURCEW(IDD_MARKER), owner, MarkerDlgProc,
                              reinterpret_cast<LPARAM>(this));
    if (!hwnd) {
        return;
    }
    SetPropW(hwnd, kTenProperty, this);
    if (shown) {
        blinkCount = 4;
        SendMessageW(hwnd, WM_APP_UPDATE, 0, 0);
        ShowWindow(hwnd, SW_SHOWNA);
        UpdateWindow(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
    } else {
        blinkCount = 0;
        ShowWindow(hwnd, SW_HIDE);
    }
    // Joining the topmost band must not activate the marker: it would take the focus from the panel.
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The margin counts on all four sides, and PtInRect leaves out the right and bottom edges: on a
// screen 1920 wide, x may run from -256 to 2175.
bool IsNearScreen(int x, int y, int screenWidth, int screenHeight)
{
    RECT area = {0, 0, screenWidth, screenHeight};
    InflateRect(&area, kOffScreenMargin, kOffScreenMargin);
    POINT p = {x, y};
    return PtInRect(&area, p) != FALSE;
}

void CTen::MoveTo(int x, int y)
{
    // Compared before the new point is stored. placed still holds the last call's result, so a
    // marker that has not been placed yet never counts as unmoved.
    const bool samePixel = placed && x == pointX && y == pointY;
    pointX = x;
    pointY = y;
    const SIZE screen = ScreenSize();
    placed = IsNearScreen(x, y, screen.cx, screen.cy);
    if (!hwnd) {
        return;
    }
    if (placed) {
        if (samePixel && IsWindowVisible(hwnd)) {
            // Already shown on this pixel: a recompute that leaves a centre in place costs nothing.
            return;
        }
        // The tip's offset inside the window is taken off so that the tip, not the window's
        // corner, lands on the point: with a tip at (0, 25), the point (100, 200) puts the corner
        // at (100, 175).
        SetWindowPos(hwnd, nullptr, x - tipX, y - tipY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (!IsWindowVisible(hwnd)) {
            ShowWindow(hwnd, SW_SHOWNA);
        }
        UpdateWindow(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
    } else if (IsWindowVisible(hwnd)) {
        ShowWindow(hwnd, SW_HIDE);
    }
}

void CTen::ClampToArea(const RECT& area)
{
    RECT box;
    CopyRect(&box, &area);
    // Each pair of muki values narrows two sides: 0 and 1 right and bottom, 2 and 3 left and
    // bottom, 4 and 5 left and top, 6 and 7 right and top. With muki 1 in a 1920 by 1080 area the
    // point goes no further than (1893, 1053).
    const int k = muki;
    if (k == 0 || k == 1 || k == 6 || k == 7) {
        box.right -= kBodyMargin;
    }
    if (k == 0 || k == 1 || k == 2 || k == 3) {
        box.bottom -= kBodyMargin;
    }
    if (k == 2 || k == 3 || k == 4 || k == 5) {
        box.left += kBodyMargin;
    }
    if (k == 4 || k == 5 || k == 6 || k == 7) {
        box.top += kBodyMargin;
    }
    if (pointX < box.left) {
        pointX = box.left;
    }
    if (pointX >= box.right) {
        pointX = box.right - 1;
    }
    if (pointY < box.top) {
        pointY = box.top;
    }
    if (pointY >= box.bottom) {
        pointY = box.bottom - 1;
    }
    // A clamp can push a point onto its partner. Both then go to fixed points 100 pixels apart.
    // partnerPoint is not null here, because IsFarEnough accepts any point when there is no
    // partner.
    if (!IsFarEnough(pointX, pointY)) {
        pointX = 96;
        pointY = 64;
        partnerPoint->pointX = 196;
        partnerPoint->pointY = 64;
    }
}

bool CTen::IsFarEnough(int x, int y) const
{
    if (!partnerPoint) {
        return true;
    }
    const double d = _hypot(static_cast<double>(x) - partnerPoint->pointX,
                            static_cast<double>(y) - partnerPoint->pointY);
    // The limit lies just under 10, so a distance of 10 passes even if rounding leaves it slightly
    // short: offsets (6, 8) pass, (7, 7) with about 9.9 do not.
    return isfinite(d) && d >= 9.99999999999999;
}
