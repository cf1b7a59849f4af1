/*
 * Moves a pair of points by one common offset, worked out separately for x and y, so the second
 * keeps its distance from the first and each lands inside its own area.
 */
#include "core/pair_place.h"

namespace {

// The move along one axis, nearest to none, that brings a into [aLow, aHigh) and b into [bLow, bHigh).
bool Shift(long long a, long long b, long long aLow, long long aHigh, long long bLow, long long bHigh, long long* shift)
{
    // The moves that suit both points run from low to high, and the one nearest 0 is taken. With a
    // = 5, b = 22 and both areas [0, 20), low is -5 and high -3, so the shift is -3 and the points
    // land on 2 and 19.
    const long long low = aLow - a > bLow - b ? aLow - a : bLow - b;
    const long long high = aHigh - 1 - a < bHigh - 1 - b ? aHigh - 1 - a : bHigh - 1 - b;
    if (low > high) {
        return false;
    }
    *shift = low > 0 ? low : (high < 0 ? high : 0);
    return true;
}

} // namespace

bool PlacePair(POINT first, POINT offset, const RECT& areaFirst, const RECT& areaSecond, POINT* placedFirst,
               POINT* placedSecond)
{
    const long long ax = first.x;
    const long long ay = first.y;
    const long long bx = ax + offset.x;
    const long long by = ay + offset.y;
    long long sx = 0;
    long long sy = 0;
    if (!Shift(ax, bx, areaFirst.left, areaFirst.right, areaSecond.left, areaSecond.right, &sx) ||
        !Shift(ay, by, areaFirst.top, areaFirst.bottom, areaSecond.top, areaSecond.bottom, &sy)) {
        return false;
    }
    placedFirst->x = static_cast<LONG>(ax + sx);
    placedFirst->y = static_cast<LONG>(ay + sy);
    placedSecond->x = static_cast<LONG>(bx + sx);
    placedSecond->y = static_cast<LONG>(by + sy);
    return true;
}
