// What the outline window shows for a measurement: the three sides and the two circles, in
// screen pixels. No window calls.
#pragma once
#include <windows.h>
#include <vector>
#include "core/measure.h"
#include "core/outline_pixels.h"

struct COutlineCircle {
    bool shown;
    int x;         // centre
    int y;
    int radius;    // pixels
};

struct COutlineShape {
    bool lines;                  // the sides from tip to tip
    COutlinePixel tip[3];        // A, B, C
    COutlineCircle circle[2];    // incircle (I, r), circumcircle (O, R)
    COLORREF colour;
};

// The parts of a shape, each drawn and changed on its own: the sides AB, AC and BC, the incircle
// and the circumcircle.
const int kOutlinePartCount = 5;

// Whether a shape draws anything.
bool OutlineShown(const COutlineShape& shape);
// Whether two shapes draw the same pixels in the same colour.
bool SameOutline(const COutlineShape& a, const COutlineShape& b);

// The shape for a measurement with vertex A at (ax, ay), B = A + u, C = A + v. Nothing is drawn
// unless the triangle is proper (which also needs VertexC shown). A circle is drawn when asked for,
// with its centre where the centre marker goes (rounded the same way) and its radius rounded to
// pixels; one whose diameter is larger than the longer side of the screen rectangle is left out.
void ResolveOutline(const CTriangle& triangle, int ax, int ay, bool lines, bool circles,
                    COLORREF colour, const COutlineBox& screen, COutlineShape* out);

// The runs of every pixel of the shape inside the screen rectangle and their bounding box.
// pixels is working room, kept by the caller so that a drag allocates nothing new.
void OutlineSpans(const COutlineShape& shape, const COutlineBox& screen,
                  std::vector<COutlinePixel>* pixels, std::vector<COutlineSpan>* spans,
                  COutlineBox* box);

// Whether one part is drawn.
bool OutlinePartShown(const COutlineShape& shape, int part);
// Whether one part draws the same pixels in both shapes (the colour aside).
bool SameOutlinePart(const COutlineShape& a, const COutlineShape& b, int part);
// Appends the pixels of one part; nothing when it is not drawn.
void AppendOutlinePart(const COutlineShape& shape, int part, std::vector<COutlinePixel>* pixels);
