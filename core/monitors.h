// The desktop as data: the monitors' rectangles and work areas in virtual-screen pixels, and the
// rules that keep markers, the panel and the centre markers on it. No window calls here; the
// real list is read by screen/monitor_list.
#pragma once
#include <windows.h>

struct CMonitor {
    RECT bounds;    // the whole monitor
    RECT work;      // its work area (without task bars)
};

enum { kMonitorCapacity = 16 };

// The monitors of the desktop, the primary first. A list is never empty when it comes from
// the reading layer; an empty list keeps every point as it is.
struct CMonitorList {
    int count;
    CMonitor monitor[kMonitorCapacity];
};

// The desktop as the window system last reported it (screen/monitor_list reads it and keeps it
// here), for the parts of the program that only read it, such as placing the panel at start-up.
extern CMonitorList g_desktop;

// A list of one monitor: bounds (0, 0, width, height) and the given work area.
CMonitorList SingleMonitor(int width, int height, const RECT& work);

// Adds a monitor; ignored when the list is full or the rectangle is empty.
void AddMonitor(CMonitorList& list, const RECT& bounds, const RECT& work);

// Index of the monitor nearest to (x, y): the one holding it, else the one at the smallest
// distance; on a tie the earlier one (the primary first). -1 for an empty list.
int NearestMonitor(const CMonitorList& list, int x, int y);

// Index of the monitor holding (x, y) (left and top inclusive), or -1 in a gap or off the desktop.
int MonitorAt(const CMonitorList& list, int x, int y);

// The bounding box of all monitors; (0, 0, 0, 0) for an empty list.
RECT VirtualScreen(const CMonitorList& list);

// The far-off test of the centre markers: (x, y) inside the virtual screen enlarged by 256 pixels
// on every side (left and top inclusive, right and bottom exclusive).
bool IsNearDesktop(const RECT& virtualScreen, long long x, long long y);

// The area a user-placed marker's tip may take inside area: shrunk by 26 pixels on each side
// towards which the body extends for direction muki.
RECT BodyArea(const RECT& area, int muki);

// (x, y) brought into the rectangle: below left gives left, at or beyond right gives right - 1;
// y likewise.
POINT ClampIntoRect(const RECT& rect, int x, int y);

// The placement area of a monitor: the whole monitor when the panel is always on top, its work
// area otherwise.
RECT FrameArea(const CMonitor& monitor, bool onTop);

// The placement area of the monitor nearest to (x, y); for an empty list the point's own pixel.
RECT NearestFrameArea(const CMonitorList& list, int x, int y, bool onTop);

// Where a saved tip of a user-placed marker goes at start-up or after a display change: into the
// placement area of the monitor nearest to it, with the body margins.
POINT ClampMarkerTip(const CMonitorList& list, int x, int y, int muki, bool onTop);

// Where a dragged tip goes: into the whole monitor nearest to it, never into a gap between
// monitors or off the desktop.
POINT ClampDragTip(const CMonitorList& list, int x, int y);

// Whether an arrow key may move a tip to (x, y): it must lie on a monitor.
bool IsOnDesktop(const CMonitorList& list, int x, int y);

// The panel's top-left corner for a saved one: wholly inside the placement area of the monitor
// nearest to the saved corner, measured from that monitor's origin. On the primary this is the
// rule x <= area width - w, x >= 0 (and y likewise).
POINT ClampPanelPosition(const CMonitorList& list, int x, int y, int width, int height, bool onTop);
