/*
 * Finds room for a window next to the panel, within the work area of the panel's monitor. Both
 * entry points pass screen rectangles to BesidePlace, which asks the registered callback for the
 * obstacles afresh each time. MoveBesideOwner moves the dialog itself, while MoveOutOfTheWay only
 * changes the caller's rectangle.
 */
#include "options/beside_panel.h"
#include "core/beside_place.h"
#include "options/dpi_follow.h"

namespace {

CBesideObstacles g_obstacles = nullptr;

bool PanelMonitorArea(HWND panel, RECT* area)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    HMONITOR monitor = MonitorFromWindow(panel, MONITOR_DEFAULTTONEAREST);
    if (!monitor || !GetMonitorInfoW(monitor, &info)) {
        return false;
    }
    *area = info.rcWork;
    return true;
}

// Beside the panel: clear of every obstacle where there is such a place, else of those that must
// be kept clear, else beside the panel alone. False when not even that has room.
bool BesidePlace(const RECT& panel, SIZE size, const RECT& area, int gap, POINT* corner)
{
    std::vector<RECT> must;
    std::vector<RECT> rather;
    if (g_obstacles) {
        g_obstacles(&must, &rather);
    }
    std::vector<RECT> all = must;
    all.insert(all.end(), rather.begin(), rather.end());
    return PlaceBesideAvoiding(panel, size, area, gap, all, corner) ||
           PlaceBesideAvoiding(panel, size, area, gap, must, corner) || PlaceBeside(panel, size, area, gap, corner);
}

bool Overlaps(const RECT& a, const RECT& b)
{
    // Rectangles that merely share an edge do not overlap: one ending at x = 100 and one starting
    // there give false.
    RECT both;
    return IntersectRect(&both, &a, &b) != FALSE;
}

} // namespace

void SetBesideObstacles(CBesideObstacles obstacles)
{
    g_obstacles = obstacles;
}

void MoveBesideOwner(HWND dialog, HWND owner)
{
    if (!owner || !IsWindowVisible(owner) || IsIconic(owner)) {
        return;
    }
    RECT panel;
    RECT window;
    RECT area;
    if (!GetWindowRect(owner, &panel) || !GetWindowRect(dialog, &window) || !PanelMonitorArea(owner, &area)) {
        return;
    }
    const SIZE size = {window.right - window.left, window.bottom - window.top};
    POINT corner;
    // The gap is 8 pixels at 96 dpi, scaled by the dpi NoteDialogDpi stored; a dialog without one
    // counts as 96.
    if (BesidePlace(panel, size, area, DialogPixels(dialog, 8), &corner)) {
        SetWindowPos(dialog, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

bool MoveOutOfTheWay(RECT* rect, HWND panel)
{
    RECT panelRect;
    RECT area;
    if (!panel || !IsWindowVisible(panel) || IsIconic(panel) || !GetWindowRect(panel, &panelRect) ||
        !PanelMonitorArea(panel, &area)) {
        return false;
    }
    std::vector<RECT> must;
    std::vector<RECT> rather;
    if (g_obstacles) {
        g_obstacles(&must, &rather);
    }
    RECT inside;
    // The intersection equals rect only when rect lies wholly inside the work area: with an area
    // ending at 1920, a rect from 1800 to 2000 is cut and so counts as in the way.
    bool inTheWay = !IntersectRect(&inside, rect, &area) || !EqualRect(&inside, rect) || Overlaps(*rect, panelRect);
    // The rather obstacles never cause a move; they only influence where BesidePlace puts the
    // window.
    for (const RECT& r : must) {
        inTheWay = inTheWay || Overlaps(*rect, r);
    }
    if (!inTheWay) {
        return false;
    }
    const SIZE size = {rect->right - rect->left, rect->bottom - rect->top};
    POINT corner;
    if (!BesidePlace(panelRect, size, area, DialogPixels(panel, 8), &corner)) {
        return false;
    }
    OffsetRect(rect, corner.x - rect->left, corner.y - rect->top);
    return true;
}
