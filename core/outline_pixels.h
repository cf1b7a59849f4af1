// The pixels of the outline: 1-pixel lines between tips, midpoint circles, and their union as
// horizontal runs ready for a window region. No window calls.
#pragma once
#include <vector>

struct COutlinePixel {
    int x;
    int y;
};

// One run of pixels on row y, from left up to but not including right.
struct COutlineSpan {
    int y;
    int left;
    int right;
};

// A rectangle of pixels, right and bottom exclusive.
struct COutlineBox {
    int left;
    int top;
    int right;
    int bottom;
};

// Appends the pixels of the Bresenham line from (x0, y0) to (x1, y1), both ends included. A tie
// between two pixels goes to the larger coordinate, so both directions cover the same pixels.
void AppendLinePixels(int x0, int y0, int x1, int y1, std::vector<COutlinePixel>* pixels);

// Appends the pixels of the midpoint circle of the given radius around (cx, cy); radius 0 is the
// centre pixel alone, a negative radius adds nothing. Pixels shared by two octants come twice.
void AppendCirclePixels(int cx, int cy, int radius, std::vector<COutlinePixel>* pixels);

// The union of the pixels inside clip as runs, sorted by row, then left to right, none touching
// another on its row. Sorts the pixels in place. box is the smallest rectangle around the runs
// (all zero when there are none).
void PixelSpans(std::vector<COutlinePixel>* pixels, const COutlineBox& clip,
                std::vector<COutlineSpan>* spans, COutlineBox* box);
