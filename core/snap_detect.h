// Finding the feature of a picture under a released marker: the nearest corner to the release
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
// kSnapNone. A corner is preferred to an edge; of the corners the nearest to the release, the
// stronger where two are as near. A weaker corner on a stroke of a stronger one (a step or bend on
// one of its arms, joined to it by the same colour) is no corner of its own.
//
// The corner pixel: for a filled shape its own outermost pixel at the corner, along the corner's
// outward bisector; for lines one to about five pixels wide that cross or meet ("+", "T", "L",
// "X") the pixel under the meeting point of their centre lines, where a centre between two pixels
// gives the lower or the right one; for two lines bending sharper than 80 degrees the bend's
// outermost pixel. In a drawing, a pixel where a one-pixel line or a filled area turns a right
// angle along the pixel grid is a corner pixel itself, as in the nested borders of an interface.
// On a photographed surface, which has no pixel-exact outline, the pixel under the point where
// the edges meet. On an edge between two areas the point is the edge pixel on the release
// point's side; on a line one or two pixels wide it is the line's own pixel. Flat, noisy, smoothly
// shaded and textured areas give nothing: a feature is held against the colour range around it,
// the image's noise and, on a photographed surface, its texture; a drawing (most pixels equal to
// a neighbour) has no noise, however busy. In a drawing the steps of a slanted edge or line,
// zoomed or not, are no corners. The tip of a filled wedge whose pixels are blurred (JPEG,
// scaling) is where its straight edges meet, its shares taken by brightness where the two sides
// differ in it.
CSnapResult FindSnapPoint(const CSnapImage& image, int x, int y, int radius);
