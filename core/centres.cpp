/*
 * Computes a triangle's two radii and seven centres, then decides which centre markers are shown
 * and at which pixels. ComputeCentres is pure arithmetic with vertex A as the origin;
 * LocateCentres adds A's screen position and reads the show flags. A centre that cannot be
 * computed travels as a non-finite coordinate, which Offset turns into a cleared valid flag.
 * ResolveCentres runs these steps in order on g_view.
 */
#include "core/centres.h"
#include <climits>
#include <cmath>
#include "core/view.h"

namespace {

// MoveTo shows a point up to 256 pixels off the screen; the extra pixels keep rounding from ever
// deciding, so MoveTo alone applies its rule near the edge.
const double kNearScreenMargin = 256.0 + 2.0;

CCentreOffset Offset(double x, double y)
{
    CCentreOffset offset;
    offset.valid = std::isfinite(x) && std::isfinite(y);
    offset.x = x;
    offset.y = y;
    return offset;
}

// For u = (4, 0) and v = (1, 3), dot is 4 and d1 and d2 are both 4, so H is (1, 1).
CCentreOffset Orthocentre(CVector u, CVector v)
{
    // Solves H.(v - u) = 0 and H.v = u.v with A at the origin. Products of pixel coordinates are
    // formed in 64 bits, so that they are exact on any screen.
    const long long k = static_cast<long long>(u.x) * v.x + static_cast<long long>(u.y) * v.y;
    const double dot = static_cast<double>(k);
    double hx = 0.0;
    // With B and C level, the altitude through A is vertical and hx stays 0; the test also avoids
    // a division by zero. The same holds for hy when BC is vertical.
    if (u.y != v.y) {
        const long long n = static_cast<long long>(v.y) * (static_cast<long long>(u.x) - v.x);
        const double d1 = v.x - static_cast<double>(n) / static_cast<double>(static_cast<long long>(u.y) - v.y);
        // d1 is 0 when A, B and C lie on one line; the infinity makes Offset mark the point
        // invalid.
        hx = d1 == 0.0 ? kInfinity : dot / d1;
    }
    double hy = 0.0;
    if (u.x != v.x) {
        const long long n = static_cast<long long>(v.x) * (static_cast<long long>(u.y) - v.y);
        const double d2 = v.y - static_cast<double>(n) / static_cast<double>(static_cast<long long>(u.x) - v.x);
        hy = d2 == 0.0 ? kInfinity : dot / d2;
    }
    return Offset(hx, hy);
}

} // namespace

int RoundPixel(double t)
{
    const double rounded = std::floor(t * kNudge + 0.5);
    // NaN must be caught first: both range comparisons are false for it, and it would reach the
    // cast, which is undefined for NaN.
    if (std::isnan(rounded)) {
        return 0;
    }
    if (rounded < INT_MIN) {
        return INT_MIN;
    }
    if (rounded > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(rounded);
}

void ComputeCentres(CVector u, CVector v, double ref, double ab, double ac, double bc,
                    double angleA, double angleB, double angleC, unsigned scale, CCentres* out)
{
    // Renamed so that each side carries the letter of the vertex opposite, as the centre formulas
    // expect.
    const double a = bc;
    const double b = ac;
    const double c = ab;
    const double p = ab + ac + bc;

    // Twice the pixel area, exact; the scale is squared in floating point, so nothing wraps.
    const long long cross =
        static_cast<long long>(u.x) * v.y - static_cast<long long>(v.x) * u.y;
    const double s = static_cast<double>(scale);
    // Twice the area over the perimeter, with scale / ref turning pixels into user units. For u =
    // (30, 0), v = (0, 40), ref 10 and scale 1 the sides are 3, 4 and 5, so r = 1200 / (12 * 100)
    // = 1.
    out->r = std::fabs(static_cast<double>(cross)) * s * s / (p * (ref * ref));

    // Weights B and C by their opposite sides; A's term vanishes at the origin. The side units
    // cancel, leaving pixels: the same triangle gives (120 / 12, 120 / 12) = (10, 10).
    out->point[0] = Offset((b * u.x + c * v.x) / p, (c * v.y + b * u.y) / p);

    const double sinA = std::sin(angleA);
    out->R = std::isfinite(sinA) ? a / sinA * 0.5 : kInfinity;

    const double wB = std::sin(2.0 * angleB);
    const double wC = std::sin(2.0 * angleC);
    const double w = std::sin(2.0 * angleA) + wB + wC;
    out->point[1] = Offset((u.x * wB + v.x * wC) / w, (u.y * wB + v.y * wC) / w);

    out->point[2] = Orthocentre(u, v);

    // Added in 64 bits, since the sum of two int coordinates may not fit an int.
    const double sumX = static_cast<double>(static_cast<long long>(u.x) + v.x);
    const double sumY = static_cast<double>(static_cast<long long>(u.y) + v.y);
    out->point[3] = Offset(sumX / 3.0, sumY / 3.0);

    // An excentre is the incentre formula with the sign of one side reversed. In the same triangle
    // dA is 4 - 5 + 3 = 2, so IA is (60, 60).
    const double dA = (b - a) + c;
    out->point[4] = Offset((b * u.x + c * v.x) / dA, (c * v.y + b * u.y) / dA);
    const double dB = (a - b) + c;
    out->point[5] = Offset((c * v.x - b * u.x) / dB, (c * v.y - b * u.y) / dB);
    const double dC = (a + b) - c;
    out->point[6] = Offset((b * u.x - c * v.x) / dC, (b * u.y - c * v.y) / dC);
}

bool CentrePixel(int origin, double offset, int low, int high, int* pixel)
{
    const double at = origin + offset;
    // Written as a negated range test so that NaN is refused too. For a span of 0 to 1920,
    // positions from -258 up to but not including 2178 pass.
    if (!(at >= low - kNearScreenMargin && at < high + kNearScreenMargin)) {
        return false;
    }
    *pixel = origin + RoundPixel(offset);
    return true;
}

void LocateCentres(const CCentres& centres, int originX, int originY, const RECT& desktop,
                   CCentreSpot spots[kCentreCount])
{
    for (int i = 0; i < kCentreCount; ++i) {
        const CCentreOffset& offset = centres.point[i];
        CCentreSpot& spot = spots[i];
        spot.x = 0;
        spot.y = 0;
        // The tests stop at the first failure, so x may already be set when y fails: the position
        // counts only when shown is true. The marker numbers from kIncentre on must follow the
        // order of centres.point.
        spot.shown = TenAt(kIncentre + i)->show && offset.valid &&
                     CentrePixel(originX, offset.x, desktop.left, desktop.right, &spot.x) &&
                     CentrePixel(originY, offset.y, desktop.top, desktop.bottom, &spot.y);
    }
}

void ResolveCentres(CVector u, CVector v, double ref, double ab, double ac, double bc,
                    double angleA, double angleB, double angleC, const RECT& desktop,
                    wchar_t rText[kValueTextCapacity], wchar_t circumText[kValueTextCapacity],
                    CCentreSpot spots[kCentreCount])
{
    CCentres centres;
    ComputeCentres(u, v, ref, ab, ac, bc, angleA, angleB, angleC, g_view.scale, &centres);
    FormatNumber(centres.r, g_view.general.decimalGaisetsuen, rText);
    FormatNumber(centres.R, g_view.general.decimalGaisetsuen, circumText);
    // Vertex 0 is A, so u and v must have been measured from this same vertex.
    LocateCentres(centres, g_view.vertex[0].pointX, g_view.vertex[0].pointY, desktop, spots);
}
