// The loupe's magnified square drawn from the captured pixels: each screen pixel as a block of
// zoom x zoom, a faint grid from 6x, and a two-tone outline around the tip pixel.
#pragma once
#include <windows.h>
#include <stdint.h>
#include "core/loupe_geometry.h"

// Pixels as a 32-bit DIB holds them: 0x00RRGGBB.
uint32_t PixelFromColour(COLORREF colour);
COLORREF ColourFromPixel(uint32_t pixel);
// Whether a pixel is light (its luminance at least half).
bool IsLightPixel(uint32_t pixel);
// A grid line over a pixel: a quarter of the way toward black on light pixels, toward white on dark.
uint32_t GridPixel(uint32_t pixel);
// The outline's ring next to the tip pixel contrasts with it; the outer ring is the opposite.
uint32_t OutlineInner(uint32_t tip);
uint32_t OutlineOuter(uint32_t tip);

// Draws the grid.view square into frame (stride pixels per row) with its top-left at
// (left, top). source holds grid.side x grid.side pixels (sourceStride pixels per row), top row
// first, the tip at (grid.before, grid.before).
void RenderLoupeSquare(const uint32_t* source, int sourceStride, const CLoupeGrid& grid, uint32_t* frame,
                       int stride, int left, int top);
