// The inradius, the circumradius and the seven centre markers of a proper triangle.
#pragma once
#include <windows.h>

struct CVector {
    int x;
    int y;
};

// floor(t * nudge + 0.5): the one pixel rounding. Only for finite t well inside the int range.
int RoundPixel(double t);

// Where the centres of one triangle lie, relative to vertex A, before rounding.
struct CCentreOffset {
    bool valid;      // both coordinates finite
    double x;
    double y;
};

struct CCentres {
    double r;                  // +inf when unavailable
    double R;
    CCentreOffset point[7];    // I, O, H, G, IA, IB, IC
};

// The arithmetic of PlaceCentres, without windows.
void ComputeCentres(CVector u, CVector v, double ref, double ab, double ac, double bc,
                    double angleA, double angleB, double angleC, unsigned scale, CCentres* out);

// Converts A + offset into a screen pixel when it is near enough to the screen for MoveTo to
// show it (the screen enlarged by 256 pixels); false otherwise, without converting.
bool CentrePixel(int origin, double offset, int screenSize, int* pixel);

// Writes r and R and moves or hides the centre markers.
void PlaceCentres(HWND panel, CVector u, CVector v, double ref, double ab, double ac, double bc,
                  double angleA, double angleB, double angleC);
