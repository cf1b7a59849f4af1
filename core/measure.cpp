/*
 * Turns the marker tips and reference settings into the triangle's sides, angles and area, and
 * these into the panel's texts. MeasureInputNow copies the live state, MeasureTriangleOf computes
 * from that copy alone, and FormatMeasurement writes the texts and has the centres resolved when
 * the triangle is proper. A value that cannot be given travels as kInfinity through the steps, so
 * later ones test for finiteness. The formatting still reads decimals and the angle unit from
 * g_view.
 */
#include "core/measure.h"
#include <cmath>
#include <cwchar>
#include "core/view.h"

namespace {


double Length(double dx, double dy)
{
    const double length = std::hypot(dx, dy);
    return std::isfinite(length) ? length : kInfinity;
}

// Infinity passes through unscaled. The caller has already ruled out a zero ref. With scale 100
// and ref 200, 250 pixels give 125.
double ToUserUnits(double length, double scale, double ref)
{
    return std::isfinite(length) ? length * scale / ref : kInfinity;
}

} // namespace

double FoldAngle(double x)
{
    if (!std::isfinite(x)) {
        return kInfinity;
    }
    // Differences of two directions lie within one turn either way; anything larger is first
    // brought near, so that the loops below always end.
    if (std::fabs(x) > 4.0 * kTwoPi) {
        // fmod keeps the sign of x, so a negative remainder still needs the second loop below.
        x = std::fmod(x, kTwoPi);
    }
    while (x >= kTwoPi) {
        x -= kTwoPi;
    }
    while (x < 0.0) {
        x += kTwoPi;
    }
    // Past half a turn the other way round is shorter: directions of 170 and -170 degrees differ
    // by 340, which gives 20.
    return x > kPi ? kTwoPi - x : x;
}

namespace {

double AngleAt(CPoint32 p, CPoint32 q1, CPoint32 q2, bool cShown)
{
    // Two coinciding points have no direction between them, and atan2(0, 0) would return a number
    // instead of failing. A hidden C rules out all three angles, as each needs C as vertex or as
    // end point.
    if ((p.x == q1.x && p.y == q1.y) || (p.x == q2.x && p.y == q2.y) || !cShown) {
        return kInfinity;
    }
    // Both directions run from the end point towards p, not away from it. The half turn this adds
    // to each cancels in the difference.
    const double theta1 = std::atan2(static_cast<double>(p.y) - q1.y, static_cast<double>(p.x) - q1.x);
    const double theta2 = std::atan2(static_cast<double>(p.y) - q2.y, static_cast<double>(p.x) - q2.x);
    if (!std::isfinite(theta1) || !std::isfinite(theta2)) {
        return kInfinity;
    }
    return FoldAngle(theta1 - theta2);
}

} // namespace

double VertexAngle(CPoint32 p, CPoint32 q1, CPoint32 q2)
{
    // Visibility comes from the live g_view here, whereas MeasureTriangleOf takes it from its
    // input.
    return AngleAt(p, q1, q2, g_view.vertex[2].show);
}

CMeasureInput MeasureInputNow()
{
    CMeasureInput in;
    for (int i = 0; i < 3; ++i) {
        in.vertex[i] = {g_view.vertex[i].pointX, g_view.vertex[i].pointY};
    }
    in.vertexCShown = g_view.vertex[2].show;
    in.referenceOnScreen = g_view.general.modelRadio != 1;
    for (int i = 0; i < 2; ++i) {
        in.model[i] = {g_view.model[i].pointX, g_view.model[i].pointY};
    }
    in.referencePixels = g_view.general.unit;
    in.scale = g_view.scale;
    return in;
}

void MeasureTriangle(CTriangle* out)
{
    MeasureTriangleOf(MeasureInputNow(), out);
}

void MeasureTriangleOf(const CMeasureInput& in, CTriangle* out)
{
    const CPoint32 a = in.vertex[0];
    const CPoint32 b = in.vertex[1];
    const CPoint32 c = in.vertex[2];
    const CVector u = {b.x - a.x, b.y - a.y};
    const CVector v = {c.x - a.x, c.y - a.y};
    out->u = u;
    out->v = v;

    double ab = Length(u.x, u.y);
    double ac = Length(v.x, v.y);
    double bc = Length(static_cast<double>(u.x) - v.x, static_cast<double>(u.y) - v.y);
    // AB does not involve C and stays measurable while C is hidden.
    if (!in.vertexCShown) {
        ac = kInfinity;
        bc = kInfinity;
    }

    double ref;
    if (!in.referenceOnScreen) {
        ref = in.referencePixels;
    } else {
        ref = Length(static_cast<double>(in.model[0].x) - in.model[1].x,
                     static_cast<double>(in.model[0].y) - in.model[1].y);
    }
    out->ref = ref;

    const double scale = in.scale;
    // Reference markers on the same pixel, or a typed length of 0, leave no unit to divide by, so
    // no side can be given.
    if (std::isfinite(ref) && ref != 0.0) {
        ab = ToUserUnits(ab, scale, ref);
        ac = ToUserUnits(ac, scale, ref);
        bc = ToUserUnits(bc, scale, ref);
    } else {
        ab = kInfinity;
        ac = kInfinity;
        bc = kInfinity;
    }
    out->ab = ab;
    out->ac = ac;
    out->bc = bc;

    // Angles depend only on differences, so the tips are taken relative to A. They need no
    // reference length and stay finite when the sides are not.
    const CPoint32 pa = {0, 0};
    const CPoint32 pb = {u.x, u.y};
    const CPoint32 pc = {v.x, v.y};
    out->angleA = AngleAt(pa, pb, pc, in.vertexCShown);
    out->angleB = AngleAt(pb, pa, pc, in.vertexCShown);
    out->angleC = AngleAt(pc, pa, pb, in.vertexCShown);

    out->area = kInfinity;
    // Finite sides also mean that ref is finite and not zero, which the division by its square
    // relies on.
    if (std::isfinite(ab) && std::isfinite(ac) && std::isfinite(bc)) {
        // Twice the pixel area, exact in 64 bits; halved in floating point so that an odd
        // product keeps its half.
        const long long cross =
            static_cast<long long>(u.x) * v.y - static_cast<long long>(v.x) * u.y;
        const double pixelArea = std::fabs(static_cast<double>(cross)) / 2.0;
        // An area scales with the square of the length factor: scale 100 over ref 200 halves
        // lengths and quarters the area.
        out->area = pixelArea * (scale * scale / (ref * ref));
    }

    // Tips in one line give an angle of 0 and so are not proper, though their sides and an area of
    // 0 remain valid. Because the reference plays no part here, proper can hold while the sides
    // are infinite.
    out->proper = std::isfinite(out->angleA) && std::isfinite(out->angleB) &&
                  std::isfinite(out->angleC) && out->angleA > 0.0 && out->angleB > 0.0 &&
                  out->angleC > 0.0;
}

void FormatTriangle(const CTriangle& triangle, wchar_t texts[kTriangleTextCount][kValueTextCapacity])
{
    FormatNumber(triangle.ab, g_view.general.decimalLength, texts[0]);
    FormatNumber(triangle.ac, g_view.general.decimalLength, texts[1]);
    FormatNumber(triangle.bc, g_view.general.decimalLength, texts[2]);
    FormatAngle(triangle.angleA, texts[3]);
    FormatAngle(triangle.angleB, texts[4]);
    FormatAngle(triangle.angleC, texts[5]);
    FormatNumber(triangle.area, g_view.general.decimalSquare, texts[6]);
}

void FormatMeasurement(const RECT& desktop, wchar_t texts[kMeasurementTextCount][kValueTextCapacity],
                       CCentreSpot spots[kCentreCount])
{
    CTriangle t;
    MeasureTriangle(&t);
    FormatMeasurement(t, desktop, texts, spots);
}

void FormatMeasurement(const CTriangle& t, const RECT& desktop,
                       wchar_t texts[kMeasurementTextCount][kValueTextCapacity], CCentreSpot spots[kCentreCount])
{
    FormatTriangle(t, texts);
    if (t.proper) {
        ResolveCentres(t.u, t.v, t.ref, t.ab, t.ac, t.bc, t.angleA, t.angleB, t.angleC, desktop,
                       texts[7], texts[8], spots);
        return;
    }
    wcscpy_s(texts[7], kValueTextCapacity, L"-");
    wcscpy_s(texts[8], kValueTextCapacity, L"-");
    // Every spot is overwritten, so no centre from an earlier measurement stays marked as shown.
    for (int i = 0; i < kCentreCount; ++i) {
        spots[i].shown = false;
        spots[i].x = 0;
        spots[i].y = 0;
    }
}
