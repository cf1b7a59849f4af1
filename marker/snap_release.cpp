#include "marker/snap_release.h"
#include "core/snap_detect.h"
#include "core/view.h"
#include "loupe/loupe.h"
#include "screen/monitor_list.h"
#include "screen/snap_capture.h"

bool SnapWanted(const CTen& ten, bool spaceHeld)
{
    return g_view.snap && !spaceHeld && ten.markerIndex >= kModelA && ten.markerIndex <= kVertexC &&
           ten.dragMode == 2 && (ten.pointX != ten.dragPoint.x || ten.pointY != ten.dragPoint.y);
}

bool SnapTarget(const CTen& ten, POINT& target)
{
    CSnapImage image;
    POINT origin;
    const bool captured = CaptureSnapImage(ten.pointX, ten.pointY, image, origin);
    EndStepAside();
    if (!captured) {
        return false;
    }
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

namespace {

HWND g_snapDue = nullptr;

} // namespace

void ScheduleSnap(const CTen& ten)
{
    g_snapDue = SetTimer(ten.hwnd, kSnapTimer, kSnapDelay, nullptr) ? ten.hwnd : nullptr;
    // Until the capture, Kowrel's own drawing leaves the screen around the tip to the picture.
    if (g_snapDue) {
        StepAsideForCapture(ten.pointX, ten.pointY);
    }
}

bool TakeScheduledSnap(HWND marker)
{
    KillTimer(marker, kSnapTimer);
    const bool due = g_snapDue == marker;
    if (due) {
        g_snapDue = nullptr;
    }
    return due;
}

void CancelSnap(HWND marker)
{
    KillTimer(marker, kSnapTimer);
    if (g_snapDue == marker) {
        g_snapDue = nullptr;
        EndStepAside();
    }
}

bool SnapPending()
{
    return g_snapDue != nullptr;
}

void ShowLoupeAtSnappedTip(CTen& ten)
{
    LoupeNudged(ten);    // as after an arrow key: at the tip for a moment
}
