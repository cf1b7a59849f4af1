// The outline window: the triangle's sides and its circles drawn on the screen as the shape of one
// topmost window that never takes a click, the focus or the capture.
#pragma once
#include <windows.h>
#include "core/measure.h"
#include "core/outline_shape.h"

// Creates the hidden outline window, owned by the panel, in the topmost band. Made before the
// markers join the band, it stays under them.
void CreateOutline(HWND owner);
void DestroyOutline();
HWND OutlineWindow();

// Shows a shape: the window gets the region of its pixels (clipped to the virtual screen) and
// VertexA's colour. A shape that draws nothing hides the window; the shape already shown costs
// nothing.
void ShowOutline(const COutlineShape& shape);
// What the outline shows for a measurement with the current settings of g_view.
void ResolveCurrentOutline(const CTriangle& triangle, COutlineShape* shape);
// The recompute's step for the outline: resolve and show.
void UpdateOutline(const CTriangle& triangle);

// Puts the outline directly under the lowest marker window, after the markers (re-)joined the
// topmost band.
void PutOutlineUnderMarkers();

// The virtual screen (all monitors), read once per display change.
COutlineBox VirtualScreenBox();
