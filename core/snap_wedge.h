// The snapping detector's blurred wedges: JPEG and scaling soften a filled wedge's tip by a pixel or
// two, but not its straight edges farther out; where the edges meet is the tip.
#pragma once
#include "core/snap_work.h"

namespace snap {

// A pixel's position between the two areas of s by brightness alone where they differ enough in
// it: JPEG keeps colour at half the resolution, so near a tip the hue of a pixel lags its
// brightness. Elsewhere its position by colour.
float TipPosition(const CSplit& s, const float* c);

// The tip of a filled wedge whose corner was found at (fx, fy), near the pixel (cx, cy): its two
// edges, sampled out along the arms and fitted with straight lines, meet at a point; of the
// wedge's pixels the nearest to that point. False where no two straight edges are there.
bool BlurredTipPixel(const CWork& k, int cx, int cy, double fx, double fy, int& outX, int& outY);

} // namespace snap
