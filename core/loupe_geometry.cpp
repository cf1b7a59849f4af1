/*
 * Works out in plain integers which screen pixels the loupe captures, how they map onto its square
 * and where its window goes. LoupeGridAt derives the grid from a zoom and a scale, and
 * LoupeSourceRect turns that grid and a tip into the area to capture. PlaceLoupe takes the sides
 * in the order given by LoupeSideOrder, builds a candidate with LoupeRectOnSide and lets Fits
 * judge it. No state is kept between calls, and right and bottom edges are excluded from a
 * rectangle.
 */
#include "core/loupe_geometry.h"
#include <stdio.h>
#include <stdlib.h>
#include "core/dpi_scale.h"

namespace {

// A monitor scale the loupe grows for: 96 (100 %) to kLoupeDpiMax.
int LoupeDpi(int dpi)
{
    return dpi < kBaseDpi ? kBaseDpi : (dpi > kLoupeDpiMax ? kLoupeDpiMax : dpi);
}

int Width(const RECT& r)
{
    return r.right - r.left;
}

int Height(const RECT& r)
{
    return r.bottom - r.top;
}

bool IsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// low..high, with low winning when the range is empty.
int Fit(int value, int low, int high)
{
    if (value > high) {
        value = high;
    }
    return value < low ? low : value;
}

RECT Sized(int left, int top, SIZE size)
{
    RECT r = {left, top, left + size.cx, top + size.cy};
    return r;
}

// Moved by the least distance onto the monitor (its top-left wins when it does not fit).
RECT OntoMonitor(const RECT& r, const RECT& monitor)
{
    const int left = Fit(r.left, monitor.left, monitor.right - Width(r));
    const int top = Fit(r.top, monitor.top, monitor.bottom - Height(r));
    RECT moved = {left, top, left + Width(r), top + Height(r)};
    return moved;
}

bool Fits(const CLoupeScene& scene, const RECT& r, bool avoidFields, bool avoidBody)
{
    // These two conditions hold in every pass of PlaceLoupe; only the two below can be dropped.
    if (!RectInside(r, scene.monitor) || RectsOverlap(r, scene.source)) {
        return false;
    }
    if (avoidFields && RectsOverlap(r, scene.fields)) {
        return false;
    }
    return !(avoidBody && RectsOverlap(r, scene.body));
}

} // namespace

int ClampLoupeZoom(int zoom)
{
    return Fit(zoom, kLoupeZoomMin, kLoupeZoomMax);
}

int StepLoupeZoom(int zoom, int steps)
{
    // Far beyond the range in either direction ends at its edge without overflow.
    if (steps > kLoupeZoomMax) {
        steps = kLoupeZoomMax;
    } else if (steps < -kLoupeZoomMax) {
        steps = -kLoupeZoomMax;
    }
    // The zoom is clamped before the step as well as after it, so an out-of-range start does not
    // swallow steps: 40 with -1 gives 15, not 16.
    return ClampLoupeZoom(ClampLoupeZoom(zoom) + steps);
}

int TakeWheelNotches(int* delta)
{
    // Division truncates toward zero, so the remainder keeps the direction of the turn: -300 gives
    // -2 notches and leaves -60.
    const int notches = *delta / WHEEL_DELTA;
    *delta -= notches * WHEEL_DELTA;
    return notches;
}

bool LoupeShowsGrid(int zoom)
{
    return zoom >= kLoupeGridFrom;
}

CLoupeGrid LoupeGridFor(int zoom)
{
    return LoupeGridAt(zoom, kBaseDpi);
}

CLoupeGrid LoupeGridAt(int zoom, int dpi)
{
    const int scale = LoupeDpi(dpi);
    const int chosen = ClampLoupeZoom(zoom);
    CLoupeGrid g;
    g.zoom = ScaleByDpi(chosen, scale, kBaseDpi);
    g.view = ScaleByDpi(kLoupeView, scale, kBaseDpi);
    // Taken from the zoom chosen, so a zoom of 4 shows no grid even where the scale makes its
    // blocks 8 pixels wide.
    g.grid = LoupeShowsGrid(chosen);
    // The tip's block is centred in the square. At zoom 8 and 96 dpi it starts at column 60, with
    // 8 source pixels before it, 8 after it, a side of 17 and an origin of -4.
    g.tipCell = (g.view - g.zoom) / 2;
    // Both counts round up, so that a source pixel cut by the square's edge is still captured.
    g.before = (g.tipCell + g.zoom - 1) / g.zoom;
    g.after = (g.view - g.tipCell - 1) / g.zoom;
    g.side = g.before + 1 + g.after;
    g.origin = g.tipCell - g.before * g.zoom;
    return g;
}

CLoupeLayout LoupeLayoutAt(int dpi)
{
    const int scale = LoupeDpi(dpi);
    CLoupeLayout l;
    l.border = ScaleByDpi(kLoupeBorder, scale, kBaseDpi);
    l.view = ScaleByDpi(kLoupeView, scale, kBaseDpi);
    l.textHeight = ScaleByDpi(kLoupeTextHeight, scale, kBaseDpi);
    l.width = l.view + 2 * l.border;
    l.height = l.view + 3 * l.border + l.textHeight;
    l.fontPixels = ScaleByDpi(11, scale, kBaseDpi);
    l.swatchSide = ScaleByDpi(9, scale, kBaseDpi);
    // The smallest zoom captures the most; every other zoom fits in its room.
    l.sourceSide = LoupeGridAt(kLoupeZoomMin, scale).side;
    // At 96 dpi the smallest zoom captures 65 pixels, so the floor of 72 applies.
    if (l.sourceSide < kLoupeSourceMax) {
        l.sourceSide = kLoupeSourceMax;
    }
    return l;
}

RECT LoupeSourceRect(int x, int y, const CLoupeGrid& grid)
{
    // The added 1 takes in the tip pixel itself and makes the width equal grid.side: x = 100 with
    // 8 on both sides gives 92 to 109, which is 17 pixels.
    RECT r = {x - grid.before, y - grid.before, x + grid.after + 1, y + grid.after + 1};
    return r;
}

void LoupeSideOrder(int muki, int order[8])
{
    if (muki < 0 || muki > 7) {
        muki = 1;    // as the shape does
    }
    // In steps of 22.5 degrees: side d lies at 2d, the middle of the body's sector at 2 muki + 1,
    // and the middle of the opposite sector 8 steps further.
    const int away = (2 * muki + 1 + 8) % 16;
    int n = 0;
    for (int distance = 1; distance <= 7; distance += 2) {
        // away and distance are both odd, so halving is exact, and a and b differ by an odd
        // number, so just one of them is an even, axis-aligned side. For muki 1, away is 11 and
        // the order becomes 6, 5, 4, 7, 0, 3, 2, 1.
        const int a = ((away - distance) % 16 + 16) % 16 / 2;
        const int b = (away + distance) % 16 / 2;
        // Of the two sides equally far from the middle, the one along an axis comes first.
        order[n++] = (a % 2 == 0) ? a : b;
        order[n++] = (a % 2 == 0) ? b : a;
    }
}

RECT LoupeRectOnSide(const CLoupeScene& scene, int side)
{
    const RECT& s = scene.source;
    const RECT& m = scene.monitor;
    const SIZE z = scene.size;
    const int rightOf = s.right + kLoupeGap;
    const int leftOf = s.left - kLoupeGap - z.cx;
    const int below = s.bottom + kLoupeGap;
    const int above = s.top - kLoupeGap - z.cy;
    // Centred on the tip, then kept within the monitor. Only the even sides use these two values;
    // the corner sides stay put and may fail in Fits.
    const int acrossTop = Fit(scene.tip.y - z.cy / 2, m.top, m.bottom - z.cy);
    const int acrossLeft = Fit(scene.tip.x - z.cx / 2, m.left, m.right - z.cx);
    switch (side & 7) {
    case 0:
        return Sized(rightOf, acrossTop, z);
    case 1:
        return Sized(rightOf, below, z);
    case 2:
        return Sized(acrossLeft, below, z);
    case 3:
        return Sized(leftOf, below, z);
    case 4:
        return Sized(leftOf, acrossTop, z);
    case 5:
        return Sized(leftOf, above, z);
    case 6:
        return Sized(acrossLeft, above, z);
    default:
        return Sized(rightOf, above, z);
    }
}

RECT PlaceLoupe(const CLoupeScene& scene)
{
    int order[8];
    LoupeSideOrder(scene.muki, order);
    const struct { bool fields; bool body; } passes[] = {{true, true}, {true, false}, {false, false}};
    // A pass tries all eight sides before the next one relaxes a condition, so a less preferred
    // side that covers nothing beats the first side covering the marker.
    for (const auto& pass : passes) {
        for (int side : order) {
            const RECT r = LoupeRectOnSide(scene, side);
            if (Fits(scene, r, pass.fields, pass.body)) {
                return r;
            }
        }
    }
    // Reached when even the loosest pass fails. Only the monitor counts here, so the result may
    // overlap the captured area.
    return OntoMonitor(LoupeRectOnSide(scene, order[0]), scene.monitor);
}

bool RectsOverlap(const RECT& a, const RECT& b)
{
    // Without this test a rectangle of zero width lying inside the other would pass all four
    // comparisons, and hidden fields could block a side.
    if (IsEmpty(a) || IsEmpty(b)) {
        return false;
    }
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool RectInside(const RECT& a, const RECT& b)
{
    return a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom;
}

void LoupeText(int x, int y, COLORREF colour, wchar_t* text, size_t capacity)
{
    if (!text || capacity == 0) {
        return;
    }
    // Two coordinates of eleven characters make the longest text, 32 characters and the
    // terminator, which fits kLoupeTextCapacity. swprintf_s treats a buffer that is too short as
    // an invalid parameter instead of cutting the text.
    swprintf_s(text, capacity, L"%d, %d #%02X%02X%02X", x, y, GetRValue(colour), GetGValue(colour),
               GetBValue(colour));
}
