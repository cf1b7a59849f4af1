// The inradius, the circumradius and the seven centre markers of a proper triangle.
#pragma once
#include <windows.h>
#include "core/format.h"

struct CVector {
    int x;
    int y;
};

enum { kCentreCount = 7 };    // I, O, H, G, IA, IB, IC: markers 5 to 11 in this order

// floor(t * nudge + 0.5): the one pixel rounding, exact halves away from zero. Meant for finite t
// inside the int range; anything beyond it saturates to INT_MIN or INT_MAX, NaN gives 0.
int RoundPixel(double t);

// Where a centre lies relative to vertex A, before rounding.
struct CCentreOffset {
    bool valid;      // both coordinates finite
    double x;
    double y;
};

struct CCentres {
    double r;                            // user units, +inf (or NaN) when unavailable
    double R;
    CCentreOffset point[kCentreCount];   // I, O, H, G, IA, IB, IC
};

// The arithmetic of PlaceCentres, without windows: u = B - A, v = C - A in pixels, ref in pixels,
// the side lengths in user units, the angles in radians.
void ComputeCentres(CVector u, CVector v, double ref, double ab, double ac, double bc,
                    double angleA, double angleB, double angleC, unsigned scale, CCentres* out);

// Converts origin + offset into a screen pixel (origin + RoundPixel(offset)) when it lies near
// enough to the desktop's span [low, high) for MoveTo to be asked (enlarged by 256 pixels, plus a
// little); false otherwise, and nothing is converted. MoveTo applies the exact rule.
bool CentrePixel(int origin, double offset, int low, int high, int* pixel);
// The same for a single screen starting at 0.
inline bool CentrePixel(int origin, double offset, int screenSize, int* pixel)
{
    return CentrePixel(origin, offset, 0, screenSize, pixel);
}

// A centre marker's tip on the screen, or hidden.
struct CCentreSpot {
    bool shown;
    int x;
    int y;
};

// Where each centre marker goes, with vertex A at (originX, originY): hidden when its show flag
// (in g_view) is clear, when the centre cannot be computed or when it lies far off the desktop
// (desktop: the bounding box of all monitors).
void LocateCentres(const CCentres& centres, int originX, int originY, const RECT& desktop,
                   CCentreSpot spots[kCentreCount]);
// The same on a single screen of the given size.
inline void LocateCentres(const CCentres& centres, int originX, int originY, int screenWidth,
                          int screenHeight, CCentreSpot spots[kCentreCount])
{
    const RECT screen = {0, 0, screenWidth, screenHeight};
    LocateCentres(centres, originX, originY, screen, spots);
}

// Everything the panel shows of the centres, from the state of g_view and the desktop's bounding
// box: the texts of r and R and the spots of the seven markers.
void ResolveCentres(CVector u, CVector v, double ref, double ab, double ac, double bc,
                    double angleA, double angleB, double angleC, const RECT& desktop,
                    wchar_t rText[kValueTextCapacity], wchar_t circumText[kValueTextCapacity],
                    CCentreSpot spots[kCentreCount]);
