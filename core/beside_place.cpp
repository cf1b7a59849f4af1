#include "core/beside_place.h"
#include <algorithm>
#include <cstdlib>

namespace {

// low..high, with low winning when the range is empty.
int Fit(int value, int low, int high)
{
    if (value > high) {
        value = high;
    }
    return value < low ? low : value;
}

bool Inside(const POINT& p, SIZE size, const RECT& area)
{
    return p.x >= area.left && p.y >= area.top && p.x + size.cx <= area.right && p.y + size.cy <= area.bottom;
}

// Whether a window at p keeps gap pixels from r.
bool Clear(const POINT& p, SIZE size, const RECT& r, int gap)
{
    return p.x + size.cx + gap <= r.left || r.right + gap <= p.x || p.y + size.cy + gap <= r.top ||
           r.bottom + gap <= p.y;
}

bool ClearOfAll(const POINT& p, SIZE size, const std::vector<RECT>& avoid, int gap)
{
    for (const RECT& r : avoid) {
        if (!Clear(p, size, r, gap)) {
            return false;
        }
    }
    return true;
}

// How far a window at p lies from the panel: the larger of the gaps across and down (0 when the
// two touch or overlap on an axis).
long long Distance(const POINT& p, SIZE size, const RECT& panel)
{
    const long long dx = (std::max)({0L, panel.left - (p.x + size.cx), p.x - panel.right});
    const long long dy = (std::max)({0L, panel.top - (p.y + size.cy), p.y - panel.bottom});
    return dx * dx + dy * dy;
}

// The four places beside the panel in the order they are tried: right, left, below, above; along a
// vertical side the top follows the panel's, along a horizontal one the left does.
void Sides(const RECT& panel, SIZE size, const RECT& area, int gap, POINT sides[4])
{
    const int top = Fit(panel.top, area.top, area.bottom - size.cy);
    const int left = Fit(panel.left, area.left, area.right - size.cx);
    sides[0] = {panel.right + gap, top};
    sides[1] = {panel.left - gap - size.cx, top};
    sides[2] = {left, panel.bottom + gap};
    sides[3] = {left, panel.top - gap - size.cy};
}

} // namespace

bool PlaceBeside(const RECT& panel, SIZE size, const RECT& area, int gap, POINT* corner)
{
    POINT sides[4];
    Sides(panel, size, area, gap, sides);
    for (const POINT& p : sides) {
        if (Inside(p, size, area)) {
            *corner = p;
            return true;
        }
    }
    corner->x = Fit(sides[0].x, area.left, area.right - size.cx);
    corner->y = sides[0].y;
    return false;
}

bool PlaceBesideAvoiding(const RECT& panel, SIZE size, const RECT& area, int gap, const std::vector<RECT>& avoid,
                         POINT* corner)
{
    POINT beside;
    PlaceBeside(panel, size, area, gap, &beside);
    POINT sides[4];
    Sides(panel, size, area, gap, sides);
    for (const POINT& p : sides) {
        if (Inside(p, size, area) && ClearOfAll(p, size, avoid, gap)) {
            *corner = p;
            return true;
        }
    }
    // Places touching the area's edges, the panel's or another rectangle's, gap pixels away.
    std::vector<RECT> all = avoid;
    all.push_back(panel);
    std::vector<LONG> xs = {area.left, area.right - size.cx, panel.left};
    std::vector<LONG> ys = {area.top, area.bottom - size.cy, panel.top};
    for (const RECT& r : all) {
        xs.push_back(r.right + gap);
        xs.push_back(r.left - gap - size.cx);
        ys.push_back(r.bottom + gap);
        ys.push_back(r.top - gap - size.cy);
    }
    // The nearest; of two as near, the one more in line with the panel.
    bool any = false;
    long long best = 0;
    long long bestLine = 0;
    for (LONG y : ys) {
        for (LONG x : xs) {
            const POINT p = {x, y};
            if (!Inside(p, size, area) || !ClearOfAll(p, size, all, gap)) {
                continue;
            }
            const long long d = Distance(p, size, panel);
            const long long line = std::abs(static_cast<long long>(p.x) - panel.left) +
                                   std::abs(static_cast<long long>(p.y) - panel.top);
            if (!any || d < best || (d == best && line < bestLine)) {
                any = true;
                best = d;
                bestLine = line;
                *corner = p;
            }
        }
    }
    if (!any) {
        *corner = beside;
    }
    return any;
}
