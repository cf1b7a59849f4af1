// The marker's pointer shape, its painting and its translucency.
#pragma once
#include <windows.h>
#include "core/marker_shape_table.h"

class CTen;

// The union of the triangle and the disc for ten.muki at ten.dpi, in tip coordinates, and the label centre
// stored in ten.labelX/labelY. Null (and the record untouched) when a region cannot be made.
HRGN ShapeRegion(CTen& ten);
// The shape for ten.muki in window coordinates, with its size, the tip pixel left open; sets tipX,
// tipY, labelX and labelY.
// Null (and the record untouched) when a region cannot be made.
HRGN PrepareShape(CTen& ten, SIZE* size);
// Sets the window's region to shape, which the window system then owns (ten.region). A region it
// does not take is deleted; false then.
bool GiveShape(HWND window, CTen& ten, HRGN shape, bool redraw);
// Takes the scale of the monitor under the tip; true when it differs from the one the shape has.
bool TakeTipScale(CTen& ten);
// Gives the window the shape for ten.muki at the scale of the tip's monitor: region, size, and a
// position with the tip on the point.
void BuildShape(HWND window, CTen& ten);
// Puts the window with its tip on ten's point, in the shape of the scale of the tip's monitor:
// rebuilt and drawn at once where that scale is not the shape's, only moved otherwise.
void PlaceOnPoint(CTen& ten);
// The monitors' scales may have changed (the system's settings): each marker whose tip's monitor
// now has another scale takes that scale's shape.
void RetakeTipScales();
// Draws the marker at once: one paint, now, in the same frame as a move or a change of colour.
void RepaintMarker(HWND window);
// Shows the marker without activating it and paints it at once.
void ShowAndPaintMarker(HWND window);
// The whole drawing of the marker into dc (fill, label), in contrast colours at odd blink counts.
void Paint(HWND window, CTen& ten, HDC dc);
// The labels' font at a monitor scale, kept for the life of the program.
HFONT MarkerLabelFont(int dpi);
// Each of red, green and blue becomes 255 below 128 and 0 otherwise.
COLORREF ContrastColour(COLORREF colour);
// Translucent when the user asked for it and the marker is steady; opaque otherwise.
void ApplyTransparency(HWND window, CTen& ten);
// The opacity the last ApplyTransparency gave the window: 0 to 255, or -1 when it left it opaque.
int AppliedAlpha(HWND window);
// Whether user32 offers SetLayeredWindowAttributes.
bool ProbeLayered();
