#include "core/beside_place.h"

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

} // namespace

bool PlaceBeside(const RECT& panel, SIZE size, const RECT& area, int gap, POINT* corner)
{
    // Along a vertical side the top follows the panel's; along a horizontal one the left does.
    const int top = Fit(panel.top, area.top, area.bottom - size.cy);
    const int left = Fit(panel.left, area.left, area.right - size.cx);
    const POINT sides[4] = {
        {panel.right + gap, top},
        {panel.left - gap - size.cx, top},
        {left, panel.bottom + gap},
        {left, panel.top - gap - size.cy},
    };
    for (const POINT& p : sides) {
        if (Inside(p, size, area)) {
            *corner = p;
            return true;
        }
    }
    corner->x = Fit(sides[0].x, area.left, area.right - size.cx);
    corner->y = top;
    return false;
}
