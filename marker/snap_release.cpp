#include "marker/snap_release.h"
#include <stdint.h>
#include <vector>
#include "core/snap_detect.h"
#include "core/view.h"
#include "loupe/loupe.h"
#include "marker/marker_shape.h"
#include "screen/capture_exclusion.h"
#include "screen/monitor_list.h"
#include "screen/snap_capture.h"
#include "screen/still_source.h"

bool SnapWanted(const CTen& ten, bool spaceHeld)
{
    return g_view.snap && !spaceHeld && ten.markerIndex >= kModelA && ten.markerIndex <= kVertexC &&
           ten.dragMode == 2 && (ten.pointX != ten.dragPoint.x || ten.pointY != ten.dragPoint.y);
}

namespace {

// The feature of a captured image as a tip on the screen, or false.
bool TargetIn(const CTen& ten, const CSnapImage& image, POINT origin, POINT& target)
{
    const CSnapResult found = FindSnapPoint(image, ten.pointX - origin.x, ten.pointY - origin.y, kSnapRadius);
    if (found.kind == kSnapNone) {
        return false;
    }
    const int x = origin.x + found.x;
    const int y = origin.y + found.y;
    if (!IsOnDesktop(Monitors(), x, y) || (x == ten.pointX && y == ten.pointY) || !ten.IsFarEnough(x, y)) {
        return false;
    }
    target.x = x;
    target.y = y;
    return true;
}

// Looks in a row that must find the square unchanged: the windows beneath have repainted where
// Kowrel's windows left, at their own pace (another program's paint, the window system's copy).
const int kSteadyLooks = 2;

// The one snap that may be due: the released marker, the square around its tip and how the
// screen there changed since the release.
struct CSnapWait {
    HWND marker;
    CTen* ten;
    LARGE_INTEGER released;
    POINT origin;
    std::vector<uint32_t> last;      // the square at the last look
    int steadyLooks;                 // looks in a row that found the square unchanged
    bool markerAside;                // the marker's pixels near the tip are off the screen
    HRGN fullShape;                  // its whole shape meanwhile, in window coordinates
    bool excluding;                  // Kowrel's windows are left out of captures
};

CSnapWait g_wait = {};
double g_lastSnapMs = -1.0;

double MillisecondsSince(const LARGE_INTEGER& start)
{
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Takes the marker's pixels in the capture square off the screen: the window keeps the rest of
// its shape, its place and its keys.
bool SetMarkerAside(CTen& ten, const RECT& square, HRGN* full)
{
    RECT box;
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    HRGN away = CreateRectRgn(square.left, square.top, square.right, square.bottom);
    *full = CreateRectRgn(0, 0, 0, 0);
    bool done = false;
    if (shape && away && *full && GetWindowRect(ten.hwnd, &box) && GetWindowRgn(ten.hwnd, shape) != ERROR) {
        CombineRgn(*full, shape, nullptr, RGN_COPY);
        OffsetRgn(away, -box.left, -box.top);
        // A marker that lies wholly inside the square keeps an empty shape: it shows nothing.
        if (CombineRgn(shape, shape, away, RGN_DIFF) != ERROR && SetWindowRgn(ten.hwnd, shape, TRUE)) {
            ten.region = shape;
            shape = nullptr;
            done = true;
        }
    }
    if (shape) {
        DeleteObject(shape);
    }
    if (away) {
        DeleteObject(away);
    }
    if (!done && *full) {
        DeleteObject(*full);
        *full = nullptr;
    }
    return done;
}

void MarkerBack(CTen& ten)
{
    SIZE size;
    HRGN shape = PrepareShape(ten, &size);
    if (shape && GiveShape(ten.hwnd, ten, shape, false)) {
        RepaintMarker(ten.hwnd);
    }
}

// Ends the wait: the marker's shape, the outline and captures as they were.
void EndWait(CSnapWait& w)
{
    if (w.marker) {
        KillTimer(w.marker, kSnapTimer);
    }
    if (w.markerAside && w.ten && w.ten->hwnd == w.marker) {
        MarkerBack(*w.ten);
    }
    // The marker kept the mouse while it was away, so that a press on its place still reached it.
    if (w.markerAside && w.marker && GetCapture() == w.marker) {
        ReleaseCapture();
    }
    LeaveAreaToPicture(kAsideForSnap, nullptr, true);
    if (w.excluding) {
        EndCaptureExclusion();
    }
    g_lastSnapMs = MillisecondsSince(w.released);
    w.marker = nullptr;
    w.ten = nullptr;
    w.markerAside = false;
    if (w.fullShape) {
        DeleteObject(w.fullShape);
        w.fullShape = nullptr;
    }
    w.excluding = false;
}

// Whether the square stayed the same over the last looks.
bool ScreenSettled(CSnapWait& w, const std::vector<uint32_t>& now)
{
    w.steadyLooks = !w.last.empty() && now == w.last ? w.steadyLooks + 1 : 0;
    w.last = now;
    return w.steadyLooks >= kSteadyLooks;
}

} // namespace

bool SnapTarget(const CTen& ten, POINT& target)
{
    CSnapImage image;
    POINT origin;
    if (!CaptureSnapImage(ten.pointX, ten.pointY, image, origin)) {
        return false;
    }
    return TargetIn(ten, image, origin, target);
}

void ScheduleSnap(CTen& ten)
{
    CSnapWait& w = g_wait;
    if (w.marker) {
        CancelSnap(w.marker);
    }
    QueryPerformanceCounter(&w.released);
    w.origin.x = ten.pointX - kSnapHalfSide;
    w.origin.y = ten.pointY - kSnapHalfSide;
    w.steadyLooks = 0;
    w.last.clear();
    if (ScreenIsStill()) {
        // A frozen screen shows nothing of Kowrel: the still is read as soon as the release is
        // done, with nothing stepping aside and nothing to wait for.
        if (PostMessageW(ten.hwnd, WM_TIMER, kSnapTimer, 0)) {
            w.marker = ten.hwnd;
            w.ten = &ten;
        }
        return;
    }
    if (!SetTimer(ten.hwnd, kSnapTimer, kSnapPoll, nullptr)) {
        return;
    }
    w.marker = ten.hwnd;
    w.ten = &ten;
    if (CanExcludeFromCapture()) {
        BeginCaptureExclusion();
        w.excluding = true;
    }
    // Each window the system does not leave out steps aside: the loupe goes with the end of the
    // drag, the marker and the outline here.
    const RECT square = SnapSquareAround(ten.pointX, ten.pointY);
    if (!LeftOutOfCaptures(ten.hwnd)) {
        w.markerAside = SetMarkerAside(ten, square, &w.fullShape);
    }
    if (!LeftOutOfCaptures(DrawingWindowForCaptures())) {
        LeaveAreaToPicture(kAsideForSnap, &square, true);
    }
}

int TakeSnapStep(HWND marker, POINT* target)
{
    CSnapWait& w = g_wait;
    if (!marker || w.marker != marker || !w.ten) {
        KillTimer(marker, kSnapTimer);
        return kSnapNothing;
    }
    std::vector<uint32_t> now;
    if (!CopyScreenSquare(w.origin, now)) {
        return kSnapNothing;
    }
    // Out of time (a picture that keeps changing), the screen is read as it is; a still at once.
    if (!ScreenIsStill() && !ScreenSettled(w, now) && MillisecondsSince(w.released) < kSnapWaitLimit) {
        return kSnapWaiting;
    }
    KillTimer(marker, kSnapTimer);
    CSnapImage image;
    FillSnapImage(w.origin, now, image);
    return TargetIn(*w.ten, image, w.origin, *target) ? kSnapFound : kSnapNothing;
}

void FinishSnap(CTen& ten)
{
    if (g_wait.ten == &ten) {
        EndWait(g_wait);
    }
}

void CancelSnap(HWND marker)
{
    if (marker && g_wait.marker == marker) {
        EndWait(g_wait);
    }
}

bool PressReachesAwayMarker(const CTen& ten, POINT p)
{
    if (!g_wait.markerAside || g_wait.ten != &ten) {
        return false;
    }
    return g_wait.fullShape &&
           PtInRegion(g_wait.fullShape, p.x - (ten.pointX - ten.tipX), p.y - (ten.pointY - ten.tipY)) != FALSE;
}

bool SnapPending()
{
    return g_wait.marker != nullptr;
}

bool SnapHoldsMouse()
{
    return g_wait.marker != nullptr && g_wait.markerAside;
}

double LastSnapMilliseconds()
{
    return g_lastSnapMs;
}

void ShowLoupeAtSnappedTip(CTen& ten)
{
    LoupeNudged(ten);    // as after an arrow key: at the tip for a moment
}
