// The marker's pointer shape as data: per direction a triangle from the tip and the centre of the
// round body that carries the label, in tip coordinates (y downward). No window calls.
#pragma once
#include <windows.h>

// One row of the shape table: the triangle and the label centre in tip coordinates.
struct CShapeRow {
    POINT p[3];
    POINT label;
};

// The table row for a direction; any value outside 0 to 7 gives the row of 1.
const CShapeRow& ShapeRowFor(int muki);

// The offsets of the round body's outline around the label centre.
const int kDiscPoints = 24;
extern const POINT kDiscOffsets[kDiscPoints];
