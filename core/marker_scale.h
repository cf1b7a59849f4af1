// The marker's pointer shape at a monitor scale: the shape table's triangle and round body grown
// by dpi / 96, with the tip still on its own pixel. At 96 dpi it is the table itself.
#pragma once
#include <windows.h>
#include "core/marker_shape_table.h"

// One marker shape in tip coordinates (y downward).
struct CMarkerShape {
    POINT triangle[3];
    POINT disc[kDiscPoints];    // the round body's outline
    POINT label;                // the label's centre
    int labelHalf;              // half the side of the square the label is centred in
    int fontPixels;             // the label font's character height
    RECT quadrant;              // the tip's pixel and the side the body lies on: the shape is
                                // cut to it, so that rounding never grows it past the tip
};

// A tip coordinate at a scale. Values within 2 pixels of the tip are the edges of the tip's own
// pixel (a region excludes its right and bottom edges) and stay as they are; the rest grow.
int ScaleShapeCoordinate(int value, int dpi);
// The shape for direction muki (as ShapeRowFor) at dpi; a dpi of 0 or less is taken as 96.
CMarkerShape MarkerShapeAt(int muki, int dpi);
// BodyArea (core/monitors.h) for a marker at dpi: the margins on the body's sides grown with the
// scale, as the body is.
RECT ScaledBodyArea(const RECT& area, int muki, int dpi);
