// Where the outline window lies: around the shape with room to spare, so that a drag of a few
// pixels changes only the picture and not the window. No window calls.
#pragma once
#include "core/outline_pixels.h"

// Room kept around the shape on each side when the window is placed.
const int kOutlineRoom = 64;

struct COutlinePlace {
    COutlineBox reach;     // what the window is meant to cover: the shape's box with room, on screen
    COutlineBox window;    // the window itself: reach, kept off any whole work area
    bool cut;              // the shape touched every side of such a work area: a row is left out
};

// Whether a rectangle holds no pixel.
bool BoxEmpty(const COutlineBox& box);
// The smallest rectangle around both (an empty one counts for nothing).
COutlineBox BoxUnion(const COutlineBox& a, const COutlineBox& b);
// The smallest rectangle around the pixels inside clip; all zero when there are none.
COutlineBox PixelBox(const std::vector<COutlinePixel>& pixels, const COutlineBox& clip);

// The place for a shape whose pixels lie in box (clipped to the screen already). The window
// never covers any of the work areas whole (a window manager would take it for a full-screen
// window and frame it): it leaves out an outer row or column of that work area, one the shape
// does not touch where there is one, else the lowest row.
void PlaceOutline(const COutlineBox& box, const COutlineBox& screen, const COutlineBox* works,
                  int workCount, COutlinePlace* place);

// Whether a place still serves a shape whose pixels lie in box: the box lies inside its window
// (inside its reach when a row had to be cut), and the reach is not more than twice the size a
// new place would have.
bool PlaceServes(const COutlinePlace& place, const COutlineBox& box, const COutlineBox& screen);
