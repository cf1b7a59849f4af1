/*
 * Keeps points and the panel on a desktop of several monitors, working on a list of rectangles
 * passed in. AddMonitor fills the list, NearestMonitor picks an entry by squared distance, and the
 * clamps bring the point into that monitor's whole or work rectangle. An empty list is valid
 * input: the search gives -1 and the clamps return the point as it came.
 */
#include "core/monitors.h"

CMonitorList g_desktop = {};

namespace {

const int kOffScreenMargin = 256;
const int kBodyMargin = 26;

// Squared distance from (x, y) to the rectangle, 0 inside it; in 64 bits so that far points
// cannot overflow.
long long DistanceSquared(const RECT& r, int x, int y)
{
    long long dx = 0;
    long long dy = 0;
    if (x < r.left) {
        dx = static_cast<long long>(r.left) - x;
    } else if (x >= r.right) {
        // right is exclusive, so the distance runs from column right - 1: with right at 1920, x =
        // 1920 is 1 away.
        dx = static_cast<long long>(x) - (r.right - 1);
    }
    if (y < r.top) {
        dy = static_cast<long long>(r.top) - y;
    } else if (y >= r.bottom) {
        dy = static_cast<long long>(y) - (r.bottom - 1);
    }
    // A difference can need 33 bits, and its square could overflow. Capped at 2^30 each, the two
    // squares add up to at most 2^61.
    const long long limit = 1LL << 30;
    dx = dx > limit ? limit : dx;
    dy = dy > limit ? limit : dy;
    return dx * dx + dy * dy;
}

// value - origin limited as ClampPanelCoordinate does, in 64 bits, then origin added again.
int ClampFromOrigin(int value, int origin, int areaSize, int windowSize)
{
    long long v = static_cast<long long>(value) - origin;
    const long long high = static_cast<long long>(areaSize) - windowSize;
    // The upper limit comes before the 0 limit, so a window larger than the area ends at the
    // origin. Example: value -100, origin -1920, area 1920 and window 300 give v = 1820, cut to
    // 1620, and -300 is returned.
    if (v > high) {
        v = high;
    }
    if (v < 0) {
        v = 0;
    }
    return static_cast<int>(v + origin);
}

bool Inside(const RECT& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

} // namespace

CMonitorList SingleMonitor(int width, int height, const RECT& work)
{
    CMonitorList list = {};
    const RECT bounds = {0, 0, width, height};
    AddMonitor(list, bounds, work);
    return list;
}

void AddMonitor(CMonitorList& list, const RECT& bounds, const RECT& work)
{
    if (list.count >= kMonitorCapacity || bounds.right <= bounds.left || bounds.bottom <= bounds.top) {
        return;
    }
    list.monitor[list.count].bounds = bounds;
    list.monitor[list.count].work = work;
    ++list.count;
}

int NearestMonitor(const CMonitorList& list, int x, int y)
{
    int best = -1;
    long long bestDistance = 0;
    for (int i = 0; i < list.count; ++i) {
        const long long d = DistanceSquared(list.monitor[i].bounds, x, y);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int MonitorAt(const CMonitorList& list, int x, int y)
{
    for (int i = 0; i < list.count; ++i) {
        if (Inside(list.monitor[i].bounds, x, y)) {
            return i;
        }
    }
    return -1;
}

RECT VirtualScreen(const CMonitorList& list)
{
    RECT box = {0, 0, 0, 0};
    for (int i = 0; i < list.count; ++i) {
        const RECT& r = list.monitor[i].bounds;
        // The box is seeded from the first entry because growing the zero box would pull in the
        // origin: a lone monitor from 1920 to 3840 would get left 0.
        if (i == 0) {
            box = r;
            continue;
        }
        if (r.left < box.left) {
            box.left = r.left;
        }
        if (r.top < box.top) {
            box.top = r.top;
        }
        if (r.right > box.right) {
            box.right = r.right;
        }
        if (r.bottom > box.bottom) {
            box.bottom = r.bottom;
        }
    }
    return box;
}

bool IsNearDesktop(const RECT& virtualScreen, long long x, long long y)
{
    return x >= static_cast<long long>(virtualScreen.left) - kOffScreenMargin &&
           y >= static_cast<long long>(virtualScreen.top) - kOffScreenMargin &&
           x < static_cast<long long>(virtualScreen.right) + kOffScreenMargin &&
           y < static_cast<long long>(virtualScreen.bottom) + kOffScreenMargin;
}

RECT BodyArea(const RECT& area, int muki)
{
    RECT box = area;
    const int k = muki;
    // Directions share their sides in pairs: 0 and 1 shrink right and bottom, 2 and 3 bottom and
    // left, 4 and 5 left and top, 6 and 7 top and right. Other values leave the area unchanged.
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
    return box;
}

POINT ClampIntoRect(const RECT& rect, int x, int y)
{
    POINT p = {x, y};
    if (p.x < rect.left) {
        p.x = rect.left;
    }
    if (p.x >= rect.right) {
        p.x = rect.right - 1;
    }
    if (p.y < rect.top) {
        p.y = rect.top;
    }
    if (p.y >= rect.bottom) {
        p.y = rect.bottom - 1;
    }
    return p;
}

RECT FrameArea(const CMonitor& monitor, bool onTop)
{
    return onTop ? monitor.bounds : monitor.work;
}

RECT NearestFrameArea(const CMonitorList& list, int x, int y, bool onTop)
{
    const int i = NearestMonitor(list, x, y);
    if (i < 0) {
        const RECT own = {x, y, x + 1, y + 1};
        return own;
    }
    return FrameArea(list.monitor[i], onTop);
}

POINT ClampMarkerTip(const CMonitorList& list, int x, int y, int muki, bool onTop)
{
    // NearestFrameArea would give a one-pixel rectangle here, and BodyArea would shrink it past
    // empty: with muki 0 the tip would move 26 pixels left and up.
    if (list.count == 0) {
        const POINT same = {x, y};
        return same;
    }
    return ClampIntoRect(BodyArea(NearestFrameArea(list, x, y, onTop), muki), x, y);
}

POINT ClampDragTip(const CMonitorList& list, int x, int y)
{
    const int i = NearestMonitor(list, x, y);
    if (i < 0) {
        const POINT same = {x, y};
        return same;
    }
    return ClampIntoRect(list.monitor[i].bounds, x, y);
}

bool IsOnDesktop(const CMonitorList& list, int x, int y)
{
    return MonitorAt(list, x, y) >= 0;
}

POINT ClampPanelPosition(const CMonitorList& list, int x, int y, int width, int height, bool onTop)
{
    POINT p = {x, y};
    // The corner alone picks the monitor: a panel 300 wide with its corner at x = 1900, on a
    // monitor from 0 to 1920, goes back to 1620 even if most of it lay on the next one.
    const int i = NearestMonitor(list, x, y);
    if (i < 0) {
        return p;
    }
    const RECT& origin = list.monitor[i].bounds;
    const RECT area = FrameArea(list.monitor[i], onTop);
    p.x = ClampFromOrigin(x, origin.left, area.right - area.left, width);
    p.y = ClampFromOrigin(y, origin.top, area.bottom - area.top, height);
    return p;
}
