// The loupe's arithmetic: which screen pixels it shows at a zoom, where it goes beside the tip,
// its zoom steps and its line of text. Values in, values out.
#pragma once
#include <windows.h>
#include <stddef.h>

enum {
    kLoupeZoomMin = 2,
    kLoupeZoomMax = 16,
    kLoupeZoomDefault = 8,
    kLoupeGridFrom = 6,       // a pixel grid from this zoom up
    kLoupeView = 128,         // side of the magnified square
    kLoupeBorder = 1,
    kLoupeTextHeight = 16,    // the line of text below the square
    kLoupeSourceMax = 72,     // room for the widest captured area (65 pixels at 2x)
    kLoupeWidth = kLoupeView + 2 * kLoupeBorder,
    kLoupeHeight = kLoupeView + 3 * kLoupeBorder + kLoupeTextHeight,
    kLoupeGap = 6,            // between the loupe and the area it shows
    kLoupeTextCapacity = 48,
    kLoupeDpiMax = 384,       // the largest monitor scale the loupe grows for (400 %)
    kLoupeViewMax = kLoupeView * kLoupeDpiMax / 96,
};

// How the source pixels map onto the square, the same across and down. Source pixel i (0 at
// the left of the captured area) covers the square's columns origin + i * zoom up to the next.
struct CLoupeGrid {
    int zoom;       // the pixels across one source pixel (the zoom grown with the monitor's scale)
    int view;       // the square's side in pixels
    bool grid;      // whether the square shows a pixel grid (by the zoom chosen, not the scale)
    int before;     // source pixels left of (above) the tip that the square shows, some partly
    int after;      // right of (below) the tip
    int side;       // before + 1 + after: the captured area's side
    int origin;     // square column of source pixel 0's left edge, 0 or less
    int tipCell;    // square column of the tip pixel's left edge
};

// The zoom brought into 2 to 16.
int ClampLoupeZoom(int zoom);
// The zoom after steps (positive zooms in); stays within 2 to 16.
int StepLoupeZoom(int zoom, int steps);
// Whole wheel notches in the accumulated wheel delta; the rest is left in *delta.
int TakeWheelNotches(int* delta);
// Whether the square shows a pixel grid at this zoom.
bool LoupeShowsGrid(int zoom);

CLoupeGrid LoupeGridFor(int zoom);
// The same on a monitor of the scale dpi: the square, and each source pixel's block in it, grown
// by dpi / 96, so that the loupe shows the same pixels at every scale. 96 gives LoupeGridFor.
CLoupeGrid LoupeGridAt(int zoom, int dpi);

// The loupe window's sizes at a monitor scale: frame, square, line of text, font and swatch.
struct CLoupeLayout {
    int border;
    int view;
    int textHeight;
    int width;
    int height;
    int fontPixels;
    int swatchSide;
    int sourceSide;     // room for the widest captured area at this scale
};
// dpi brought into 96 to kLoupeDpiMax; the sizes at 96 are the k constants above.
CLoupeLayout LoupeLayoutAt(int dpi);
// The screen pixels captured for a tip at (x, y): the tip and grid.before pixels to its left and
// above, grid.after to its right and below.
RECT LoupeSourceRect(int x, int y, const CLoupeGrid& grid);

// Everything the placement looks at, in screen pixels.
struct CLoupeScene {
    POINT tip;
    int muki;           // direction of the marker's body seen from the tip, 0 to 7
    RECT source;        // the captured area: never covered
    RECT monitor;       // the monitor of the tip: the loupe stays wholly on it
    RECT fields;        // the panel's value fields: never covered (empty when not shown)
    RECT body;          // the marker's window: avoided where possible (may be empty)
    SIZE size;          // the loupe's size
};

// The eight sides around the captured area in the order they are tried: first the two on the
// side away from the body (the one along an axis first), the side toward the body last.
// Side d lies 45 * d degrees clockwise from the right, as muki does.
void LoupeSideOrder(int muki, int order[8]);
// The loupe's rectangle beside the captured area on side d (0 to 7), kLoupeGap away; a loupe
// on the left, right, top or bottom slides along that edge to stay on the monitor.
RECT LoupeRectOnSide(const CLoupeScene& scene, int side);
// Where the loupe goes: the first side in LoupeSideOrder on which it lies wholly on the monitor
// and covers neither the captured area, the value fields nor the marker; failing that the
// same without the marker; failing that without the value fields; failing that the first side
// moved onto the monitor. It never covers the tip unless the monitor is too small to avoid it.
RECT PlaceLoupe(const CLoupeScene& scene);

// Whether two rectangles share a pixel (an empty one shares none).
bool RectsOverlap(const RECT& a, const RECT& b);
// Whether a lies wholly inside b.
bool RectInside(const RECT& a, const RECT& b);

// The line below the square: the tip's screen coordinates and the colour as #RRGGBB.
void LoupeText(int x, int y, COLORREF colour, wchar_t* text, size_t capacity);
