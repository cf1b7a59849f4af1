// The snapping detector's level of the picture: its noise, whether it is a drawing, and the
// texture of a photographed surface, and from them the strength a corner or an edge must reach.
#pragma once
#include <vector>
#include "core/snap_work.h"

namespace snap {

// Sets k.noise, k.drawn, k.surface and k.texture from the image, the residuals of its pixels
// against their four neighbours and the windowed gradient energies (traces) of its pixels.
// Reorders both lists.
void MeasureSurface(CWork& k, const CSnapImage& image, std::vector<float>& residuals, std::vector<float>& traces);

// The smaller eigenvalue a corner response must reach on this picture.
float CornerLevel(const CWork& k);

// The gradient energy an edge pixel must reach on this picture.
float EdgeLevel(const CWork& k);

} // namespace snap
