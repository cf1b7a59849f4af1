/*
 * Works out the sides and circles drawn for a measured triangle and turns them into pixels.
 * ResolveOutline adds the measurement's offsets to the position of vertex A and hides what is not
 * wanted or cannot be drawn. Drawing and comparing go part by part, 0 to 2 for the sides, 3 and 4
 * for the circles, and ask OutlinePartShown first, so values left in a hidden part have no effect.
 */
#include "core/outline_shape.h"
#include <cmath>
#include "core/centres.h"

namespace {

// Centre offsets beyond this many pixels are never drawn; it keeps every sum inside int.
const double kFarOffset = 1e8;

void HideCircle(COutlineCircle* circle)
{
    circle->shown = false;
    circle->x = 0;
    circle->y = 0;
    circle->radius = 0;
}

void PlaceCircle(const CCentreOffset& centre, double radius, int ax, int ay, int longerSide,
                 COutlineCircle* circle)
{
    HideCircle(circle);
    // These tests come before RoundPixel, so that only a finite, limited radius is rounded. The
    // slack of 1 leaves the close cases to the exact test below: with longerSide 1920, a radius of
    // 960.4 passes here, and rounded to 960 its diameter just fits.
    if (!centre.valid || !std::isfinite(radius) || std::fabs(centre.x) > kFarOffset ||
        std::fabs(centre.y) > kFarOffset || radius < 0.0 || 2.0 * radius > longerSide + 1.0) {
        return;
    }
    const int rounded = RoundPixel(radius);
    if (2LL * rounded > longerSide) {
        return;
    }
    circle->shown = true;
    circle->x = ax + RoundPixel(centre.x);
    circle->y = ay + RoundPixel(centre.y);
    circle->radius = rounded;
}

// The tips at the ends of side 0 (AB), 1 (AC) or 2 (BC).
const COutlinePixel& SideFrom(const COutlineShape& shape, int side)
{
    return shape.tip[side == 2 ? 1 : 0];
}

const COutlinePixel& SideTo(const COutlineShape& shape, int side)
{
    return shape.tip[side == 0 ? 1 : 2];
}

bool SamePixel(const COutlinePixel& p, const COutlinePixel& q)
{
    return p.x == q.x && p.y == q.y;
}

} // namespace

bool OutlineShown(const COutlineShape& shape)
{
    return shape.lines || shape.circle[0].shown || shape.circle[1].shown;
}

bool SameOutline(const COutlineShape& a, const COutlineShape& b)
{
    if (a.colour != b.colour) {
        return false;
    }
    for (int part = 0; part < kOutlinePartCount; ++part) {
        if (!SameOutlinePart(a, b, part)) {
            return false;
        }
    }
    return true;
}

void ResolveOutline(const CTriangle& triangle, int ax, int ay, bool lines, bool circles,
                    COLORREF colour, const COutlineBox& screen, COutlineShape* out)
{
    out->colour = colour;
    out->tip[0].x = ax;
    out->tip[0].y = ay;
    out->tip[1].x = ax + triangle.u.x;
    out->tip[1].y = ay + triangle.u.y;
    out->tip[2].x = ax + triangle.v.x;
    out->tip[2].y = ay + triangle.v.y;
    out->lines = lines && triangle.proper;
    // Both circles are hidden before the early return, so every field of out is set on either
    // path.
    HideCircle(&out->circle[0]);
    HideCircle(&out->circle[1]);
    if (!circles || !triangle.proper) {
        return;
    }

    // The centres exactly as the markers I and O get them; the radii straight from the pixels.
    CCentres centres;
    ComputeCentres(triangle.u, triangle.v, triangle.ref, triangle.ab, triangle.ac, triangle.bc,
                   triangle.angleA, triangle.angleB, triangle.angleC, 1, &centres);
    const CVector u = triangle.u;
    const CVector v = triangle.v;
    // triangle.ab, ac and bc are in user units, so the side lengths are taken again from the pixel
    // vectors.
    const double ab = std::hypot(static_cast<double>(u.x), static_cast<double>(u.y));
    const double ac = std::hypot(static_cast<double>(v.x), static_cast<double>(v.y));
    const double bc = std::hypot(static_cast<double>(u.x) - v.x, static_cast<double>(u.y) - v.y);
    // Twice the signed area, with the products made in 64 bits. The sign depends on the order of
    // the vertices, hence the fabs below.
    const long long cross = static_cast<long long>(u.x) * v.y - static_cast<long long>(v.x) * u.y;
    // Area over half the perimeter, with the two halves cancelled: u = (3, 0) and v = (0, 4) give
    // 12 / (3 + 4 + 5) = 1.
    const double inradius = std::fabs(static_cast<double>(cross)) / (ab + ac + bc);
    // Law of sines, 2R = BC / sin A; a proper triangle has angle A above 0, so the sine can
    // divide. The same triangle gives 5 / 1 * 0.5 = 2.5.
    const double circumradius = bc / std::sin(triangle.angleA) * 0.5;

    const int width = screen.right - screen.left;
    const int height = screen.bottom - screen.top;
    const int longerSide = width > height ? width : height;
    PlaceCircle(centres.point[0], inradius, ax, ay, longerSide, &out->circle[0]);
    PlaceCircle(centres.point[1], circumradius, ax, ay, longerSide, &out->circle[1]);
}

void OutlineSpans(const COutlineShape& shape, const COutlineBox& screen,
                  std::vector<COutlinePixel>* pixels, std::vector<COutlineSpan>* spans,
                  COutlineBox* box)
{
    pixels->clear();
    for (int part = 0; part < kOutlinePartCount; ++part) {
        // Parts can overlap, as two sides do at a shared tip; PixelSpans merges the repeats and
        // clips to the screen.
        AppendOutlinePart(shape, part, pixels);
    }
    PixelSpans(pixels, screen, spans, box);
}

bool OutlinePartShown(const COutlineShape& shape, int part)
{
    // The range test also guards the circle index below: part 3 is circle[0] and part 4 is
    // circle[1].
    if (part < 0 || part >= kOutlinePartCount) {
        return false;
    }
    return part < 3 ? shape.lines : shape.circle[part - 3].shown;
}

bool SameOutlinePart(const COutlineShape& a, const COutlineShape& b, int part)
{
    const bool shown = OutlinePartShown(a, part);
    if (shown != OutlinePartShown(b, part)) {
        return false;
    }
    // A part hidden in both shapes counts as equal, whatever tips or circle values they hold.
    if (!shown) {
        return true;
    }
    if (part < 3) {
        return SamePixel(SideFrom(a, part), SideFrom(b, part)) && SamePixel(SideTo(a, part), SideTo(b, part));
    }
    const COutlineCircle& p = a.circle[part - 3];
    const COutlineCircle& q = b.circle[part - 3];
    return p.x == q.x && p.y == q.y && p.radius == q.radius;
}

void AppendOutlinePart(const COutlineShape& shape, int part, std::vector<COutlinePixel>* pixels)
{
    if (!OutlinePartShown(shape, part)) {
        return;
    }
    if (part < 3) {
        const COutlinePixel& from = SideFrom(shape, part);
        const COutlinePixel& to = SideTo(shape, part);
        AppendLinePixels(from.x, from.y, to.x, to.y, pixels);
        return;
    }
    const COutlineCircle& c = shape.circle[part - 3];
    AppendCirclePixels(c.x, c.y, c.radius, pixels);
}
