// Not yet built.
#include "marker/marker_shape.h"
static const CShapeRow kRow = {};
const CShapeRow& ShapeRowFor(int) { return kRow; }
const POINT kDiscOffsets[24] = {};
HRGN ShapeRegion(CTen&) { return nullptr; }
void BuildShape(HWND, CTen&) {}
void Paint(HWND, CTen&, HDC) {}
COLORREF ContrastColour(COLORREF c) { return c; }
void ApplyTransparency(HWND, CTen&) {}
bool ProbeLayered() { return false; }
