// Finding the feature of a picture under a released marker: the strongest corner near the release
// point, else the nearest point on a strong straight edge. Values in, values out: no window calls.
#pragma once
#include <stdint.h>
#include <vector>

enum {
    kSnapRadius = 6,        // how far from the release point a feature may lie, in pixels
    kSnapHalfSide = 30,     // the analysed image is (2 * 30 + 1) pixels square around the release point
    kSnapSide = 2 * kSnapHalfSide + 1,
};

// A small picture: pixels row by row from the top, each 0x00RRGGBB (the layout of a 32-bit DIB).
// A grey picture has equal red, green and blue. ignore[i] non-zero: pixel i is not part of the
// picture (covered by one of the program's own windows, or off the screen) and is never looked at.
struct CSnapImage {
    int width;
    int height;
    std::vector<uint32_t> pixels;
    std::vector<unsigned char> ignore;
};

enum {
    kSnapNone = 0,
    kSnapCorner = 1,
    kSnapEdge = 2,
};

// What was found: the kind and the pixel, in the image's coordinates.
struct CSnapResult {
    int kind;
    int x;
    int y;
};

// Gives the image its size with every pixel black and none ignored.
void ResizeSnapImage(CSnapImage& image, int width, int height);

// The feature pixel for a release at (x, y), no farther than radius from it (Euclidean), or kind
// kSnapNone. A corner is preferred to an edge.
//
// The corner pixel is where two edges meet, taken on the side of the narrower wedge: for a filled
// convex polygon it is the polygon's own outermost pixel at that vertex; for lines one pixel wide
// (crossing, meeting or bending) it is the line's own pixel where they meet. On an edge between two
// areas the point is the edge pixel on the release point's side; on a line one or two pixels wide
// it is the line's own pixel. Flat, noisy and smoothly shaded areas give nothing: every threshold
// is relative to the image's contrast and to its noise.
CSnapResult FindSnapPoint(const CSnapImage& image, int x, int y, int radius);
