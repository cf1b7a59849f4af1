// The outline window: the triangle's sides and its circles drawn on the screen as the shape of one
// topmost window that never takes a click, the focus or the capture.
#pragma once
#include <windows.h>
#include "core/measure.h"
#include "core/outline_shape.h"

// Creates the hidden outline window in the topmost band. Made before the markers join the band,
// it starts under them; owned by no window, it keeps its band when the panel changes its own.
void CreateOutline();
void DestroyOutline();
HWND OutlineWindow();

// Shows a shape: the window becomes a picture of its pixels (clipped to the virtual screen) in the
// shape's colour; the rest of the picture is a colour key, which the window system leaves out of
// the screen and of hit testing. A shape that draws nothing hides the window; the shape already
// shown costs nothing.
void ShowOutline(const COutlineShape& shape);
// Puts the shown outline back right under the lowest marker, when a marker lies below it: a window
// of Kowrel's that the window system put in front (a tooltip) may have taken markers down with it.
void KeepOutlineUnderMarkers();
// Takes the outline's pixels inside a screen rectangle off the screen (null: back again), at once
// or (now false) with the next shape shown, in the same repaint.
void LeaveOutlineOut(const RECT* area, bool now);
// Whether every pixel the outline shows is a pixel of the shape in the same colour (true also
// when it shows nothing): a picture with the shape drawn over it need not leave the outline out.
bool OutlineWithin(const COutlineShape& shape);
// Whether the outline's pixels have stayed the same long enough for the screen to show them (a
// change reaches the screen with the next frame the window system composes or flushes).
bool OutlineSettledOnScreen();
// Whether the outline shows the screen pixel (x, y).
bool OutlineCovers(int x, int y);
// What the outline shows for a measurement of g_view (nothing while the panel is minimised).
void ResolveOutlineFor(const CTriangle& triangle, COutlineShape* shape);
// The recompute's step for the outline, in the same step as the centre markers: the current
// shape shown, which does nothing unless a tip or a setting changed. The window is made here
// when a switch is on and there is none yet. The recompute gives its own measurement.
void UpdateOutline();
void UpdateOutline(const CTriangle& triangle);

// The virtual screen (all monitors), read once per display change.
COutlineBox VirtualScreenBox();
