// Not yet built.
#include "core/measure.h"
double FoldAngle(double x) { return x; }
double VertexAngle(CPoint32, CPoint32, CPoint32) { return 0; }
void MeasureTriangle(CTriangle*) {}
void Recompute(HWND) {}
