// The snapping detector's straight edges: the pixel a release on an edge or a thin line settles
// on, and the steps of a slanted edge or line, which are no corners.
#pragma once
#include "core/snap_work.h"

namespace snap {

// Whether the picture runs straight through (x, y) at a few pixels' scale: a ring around it
// crosses one boundary at two opposite places (an edge) or one line at two opposite places. The
// steps of a slanted edge or line, zoomed or not, give corner responses of their own; a corner's
// arms are not opposite.
bool StraightThrough(const CWork& k, int x, int y);

// The edge pixel for a strong gradient pixel (ex, ey): the line's own pixel when the edge is a
// line one or two pixels wide, else of the two pixels beside the edge the one on the release
// point (rx, ry)'s side.
bool EdgePixel(const CWork& k, int ex, int ey, int rx, int ry, int& outX, int& outY);

} // namespace snap
