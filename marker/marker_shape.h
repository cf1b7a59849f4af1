// The marker's pointer shape, its painting and its translucency.
#pragma once
#include <windows.h>

class CTen;

// One row of the shape table: the triangle and the label centre in tip coordinates.
struct CShapeRow {
    POINT p[3];
    POINT label;
};

// The table row for a direction; any value outside 0 to 7 gives the row of 1.
const CShapeRow& ShapeRowFor(int muki);
// The 24 offsets of the disc around the label centre.
extern const POINT kDiscOffsets[24];

HRGN ShapeRegion(CTen& ten);
void BuildShape(HWND window, CTen& ten);
void Paint(HWND window, CTen& ten, HDC dc);
COLORREF ContrastColour(COLORREF colour);
void ApplyTransparency(HWND window, CTen& ten);
// Whether user32 offers SetLayeredWindowAttributes.
bool ProbeLayered();
