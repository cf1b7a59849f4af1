// The snapping detector's crisp turns: where a drawing (an interface, a diagram) turns a right
// angle along the pixel grid, that pixel is the corner itself.
#pragma once
#include "core/snap_work.h"

namespace snap {

// Whether the drawing turns a right angle along the grid at (x, y), its arms running either way:
// a one-pixel line bending there, or the corner pixel of a filled area at least kCrispArea pixels
// square whose outside is neither a line of the same colour beyond it (the inside of a bend of
// lines) nor an anti-aliased blend.
bool CrispTurnAt(const CWork& k, int x, int y);

// In a drawing, the pixel near the response peak (px, py) where the drawing turns a right angle
// along the grid: that pixel is the corner itself. Thin lines of several tones side by side (the
// borders of an interface) move the general fit, not this.
bool CrispCorner(const CWork& k, int px, int py, int& outX, int& outY);

} // namespace snap
