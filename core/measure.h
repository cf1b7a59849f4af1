// The triangle measurement behind the panel's values.
#pragma once
#include <windows.h>
#include "core/centres.h"

struct CPoint32 {
    int x;
    int y;
};

// The values of one measurement, +inf where a value cannot be given.
struct CTriangle {
    CVector u;            // B - A
    CVector v;            // C - A
    double ref;           // reference length in pixels
    double ab;            // in user units
    double ac;
    double bc;
    double angleA;        // radians
    double angleB;
    double angleC;
    double area;          // in square user units
    bool proper;          // all three angles finite and above 0: the centres can be placed
};

double FoldAngle(double x);
double VertexAngle(CPoint32 p, CPoint32 q1, CPoint32 q2);

// Steps 1 to 9 of the recompute on the current state of g_view, without windows.
void MeasureTriangle(CTriangle* out);

// Runs the whole measurement and writes the nine value fields of the panel.
void Recompute(HWND panel);
