// The triangle measurement behind the panel's values.
#pragma once
#include "core/centres.h"
#include "core/format.h"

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

enum {
    kTriangleTextCount = 7,      // AB, AC, BC, the three angles, S: fields 1000 to 1006
    kMeasurementTextCount = 9,   // and r, R: fields 1007 and 1008
};

// Reduces an angle difference into [0, pi]; +inf for a value that is not finite.
double FoldAngle(double x);
// The angle at p between the directions to q1 and q2, in [0, pi]; +inf when p lies on q1 or q2
// or while VertexC is hidden.
double VertexAngle(CPoint32 p, CPoint32 q1, CPoint32 q2);

// Everything a measurement depends on: the tips of A, B, C and of the reference markers, and the
// reference settings.
struct CMeasureInput {
    CPoint32 vertex[3];
    bool vertexCShown;
    bool referenceOnScreen;    // the reference is the distance of the two reference markers
    CPoint32 model[2];
    unsigned referencePixels;  // the typed reference length otherwise
    unsigned scale;            // what the reference length measures
};

// The input of the current state of g_view.
CMeasureInput MeasureInputNow();
// The measurement of a given input.
void MeasureTriangleOf(const CMeasureInput& input, CTriangle* out);
// The measurement of the current state of g_view, without windows.
void MeasureTriangle(CTriangle* out);
// The texts of fields 1000 to 1006 for a measurement.
void FormatTriangle(const CTriangle& triangle, wchar_t texts[kTriangleTextCount][kValueTextCapacity]);

// The whole recompute without windows, from g_view and the desktop's bounding box: the nine texts
// of fields 1000 to 1008 (AB, AC, BC, the angles, S, r, R) and where the seven centre markers go.
void FormatMeasurement(const RECT& desktop, wchar_t texts[kMeasurementTextCount][kValueTextCapacity],
                       CCentreSpot spots[kCentreCount]);
// The same for a measurement already made.
void FormatMeasurement(const CTriangle& triangle, const RECT& desktop,
                       wchar_t texts[kMeasurementTextCount][kValueTextCapacity], CCentreSpot spots[kCentreCount]);
// The same on a single screen of the given size.
inline void FormatMeasurement(int screenWidth, int screenHeight,
                              wchar_t texts[kMeasurementTextCount][kValueTextCapacity],
                              CCentreSpot spots[kCentreCount])
{
    const RECT screen = {0, 0, screenWidth, screenHeight};
    FormatMeasurement(screen, texts, spots);
}
