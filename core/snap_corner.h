// The snapping detector's corner pixel for a corner response: where the edges around it meet, then
// the pixel of the corner the rules for lines, filled shapes, blurred wedges and photographed
// surfaces give.
#pragma once
#include "core/snap_work.h"

namespace snap {

// The corner pixel for a response peak at (px, py), released at (rx, ry): the meeting point of
// the edges around it; on a photographed surface the pixel under it; where lines cross or meet
// the pixel under their centre lines' meeting point; else the filled shape's outermost pixel
// along the corner's outward bisector (the bend's tip for a sharp bend of lines), or the pixel of
// a blurred wedge nearest to where its straight edges meet.
bool CornerPixel(const CWork& k, int px, int py, int rx, int ry, int& outX, int& outY);

} // namespace snap
