/*
 * Geometry and text for the picture of a measurement, worked out from the arguments alone with no
 * state kept between calls. PictureBox comes first: its result, in screen coordinates with right
 * and bottom exclusive, is the box the other functions expect. DrawOutlineOnPicture subtracts its
 * left and top to reach the bitmap, whose rows must be exactly as wide as that box. FarthestCorner
 * picks a corner and CornerBox turns it into a rectangle for something of a known size, while
 * LetterBox places a letter beside its tip.
 */
#include "core/picture_layout.h"
#include <math.h>
#include <wchar.h>
#include "core/loupe_picture.h"

namespace {

COutlineBox Grown(const COutlineBox& b, int by)
{
    const COutlineBox g = {b.left - by, b.top - by, b.right + by, b.bottom + by};
    return g;
}

// The intersection of the two boxes. Where they do not overlap the edges would cross, so a
// value-initialised box is returned instead of one with a negative width or height.
COutlineBox Cut(const COutlineBox& b, const COutlineBox& to)
{
    COutlineBox c = {b.left > to.left ? b.left : to.left, b.top > to.top ? b.top : to.top,
                     b.right < to.right ? b.right : to.right, b.bottom < to.bottom ? b.bottom : to.bottom};
    if (c.right <= c.left || c.bottom <= c.top) {
        c = COutlineBox();
    }
    return c;
}

void Include(COutlineBox* b, bool* any, int left, int top, int right, int bottom)
{
    // The first rectangle replaces the box instead of being joined to it; otherwise the caller's
    // starting box at 0, 0 would stretch every result to the screen's origin.
    if (!*any) {
        const COutlineBox first = {left, top, right, bottom};
        *b = first;
        *any = true;
        return;
    }
    b->left = left < b->left ? left : b->left;
    b->top = top < b->top ? top : b->top;
    b->right = right > b->right ? right : b->right;
    b->bottom = bottom > b->bottom ? bottom : b->bottom;
}

// Projects the point onto the line and clamps the foot to the segment. For a = (0, 0), b = (10, 0)
// and the point (13, 4), t is 1.3, clamped to 1, and the distance is hypot(3, 4) = 5.
double SegmentDistance(double px, double py, const COutlinePixel& a, const COutlinePixel& b)
{
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = 0.0;
    // Ends that coincide leave t at 0, which gives the distance to a and avoids a division by
    // zero.
    if (length2 > 0.0) {
        t = ((px - a.x) * dx + (py - a.y) * dy) / length2;
        t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    }
    return hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Which side of the line a -> b the point lies on: the sign of the cross product.
double Side(double px, double py, const COutlinePixel& a, const COutlinePixel& b)
{
    return (static_cast<double>(b.x) - a.x) * (py - a.y) - (static_cast<double>(b.y) - a.y) * (px - a.x);
}

double TriangleDistance(double px, double py, const COutlinePixel* tips, int tipCount)
{
    if (tipCount <= 0) {
        return 0.0;
    }
    if (tipCount == 1) {
        return hypot(px - tips[0].x, py - tips[0].y);
    }
    double nearest = SegmentDistance(px, py, tips[0], tips[1]);
    if (tipCount >= 3) {
        const double d1 = SegmentDistance(px, py, tips[1], tips[2]);
        const double d2 = SegmentDistance(px, py, tips[2], tips[0]);
        nearest = d1 < nearest ? d1 : nearest;
        nearest = d2 < nearest ? d2 : nearest;
        const double s0 = Side(px, py, tips[0], tips[1]);
        const double s1 = Side(px, py, tips[1], tips[2]);
        const double s2 = Side(px, py, tips[2], tips[0]);
        // Equal signs on the three sides mean inside, whichever way round the tips run; a zero
        // counts for both, so a point on an edge is inside too.
        if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) {
            return 0.0;
        }
    }
    return nearest;
}

} // namespace

COutlineBox PictureBox(const COutlinePixel* tips, int tipCount, const COutlineShape& shape,
                       const COutlineBox& screen)
{
    COutlineBox box = {0, 0, 0, 0};
    bool any = false;
    for (int i = 0; i < tipCount; ++i) {
        // The + 1 makes right and bottom exclusive: a tip at x = 100 covers 100 to 101. Likewise a
        // circle of radius 10 around it covers 90 to 111, which is 21 columns.
        Include(&box, &any, tips[i].x, tips[i].y, tips[i].x + 1, tips[i].y + 1);
    }
    for (const COutlineCircle& c : shape.circle) {
        if (c.shown) {
            Include(&box, &any, c.x - c.radius, c.y - c.radius, c.x + c.radius + 1, c.y + c.radius + 1);
        }
    }
    if (!any) {
        return box;
    }
    // The margin is added before the cut, so it shrinks at the screen's edge instead of passing
    // it. A lone tip at x = 100 gives 76 to 125 on a wide enough screen.
    return Cut(Grown(box, kPictureMargin), screen);
}

void DrawOutlineOnPicture(const COutlineShape& shape, const COutlineBox& box, uint32_t* bits,
                          std::vector<COutlinePixel>* pixels)
{
    const int width = box.right - box.left;
    const uint32_t ink = PixelFromColour(shape.colour);
    for (int part = 0; part < kOutlinePartCount; ++part) {
        // The buffer holds one part at a time; clearing it keeps earlier parts from being drawn
        // again.
        pixels->clear();
        AppendOutlinePart(shape, part, pixels);
        for (const COutlinePixel& p : *pixels) {
            if (p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom) {
                // From screen to bitmap: with the box at left 76, top 50 and 49 wide, the pixel
                // (80, 52) lands at index 2 * 49 + 4 = 102.
                bits[static_cast<size_t>(p.y - box.top) * width + (p.x - box.left)] = ink;
            }
        }
    }
}

void PictureCaption(const CGeneralSettings& general,
                    const wchar_t texts[kMeasurementTextCount][kValueTextCapacity], unsigned reference,
                    const std::wstring labels[kRowCount], const std::wstring& unitLabel,
                    const std::wstring& unitName, std::vector<CCaptionLine>* lines)
{
    const int referenceRow = kRowCount - 1;
    lines->clear();
    for (int slot = 0; slot < kRowCount; ++slot) {
        // showIchi gives the row id for each place in the order. An id out of range is skipped
        // before it can index showCheck, labels or texts.
        const int row = general.showIchi[slot];
        if (row < 0 || row >= kRowCount || !general.showCheck[row]) {
            continue;
        }
        CCaptionLine line;
        line.label = labels[row];
        if (row == referenceRow) {
            wchar_t number[16];
            swprintf_s(number, 16, L"%u", reference);
            line.text = number;
        } else {
            line.text = texts[row];
        }
        lines->push_back(line);
    }
    if (!unitName.empty()) {
        CCaptionLine unit;
        unit.label = unitLabel;
        unit.text = unitName;
        lines->push_back(unit);
    }
}

int FarthestCorner(const COutlineBox& box, const COutlinePixel* tips, int tipCount)
{
    // The corners stand in the order of the kCorner values, so the loop index is itself the
    // answer. The - 1 takes the last pixel inside the exclusive edge.
    const double xs[4] = {static_cast<double>(box.left), static_cast<double>(box.right - 1),
                          static_cast<double>(box.left), static_cast<double>(box.right - 1)};
    const double ys[4] = {static_cast<double>(box.top), static_cast<double>(box.top),
                          static_cast<double>(box.bottom - 1), static_cast<double>(box.bottom - 1)};
    int best = kCornerTopLeft;
    // Starting below zero lets the first corner win even at distance 0, and the strict comparison
    // below keeps the earlier corner in a tie.
    double bestDistance = -1.0;
    for (int corner = 0; corner < 4; ++corner) {
        const double d = TriangleDistance(xs[corner], ys[corner], tips, tipCount);
        if (d > bestDistance) {
            bestDistance = d;
            best = corner;
        }
    }
    return best;
}

COutlineBox CornerBox(const COutlineBox& box, int corner, int width, int height, int inset)
{
    const bool right = corner == kCornerTopRight || corner == kCornerBottomRight;
    const bool bottom = corner == kCornerBottomLeft || corner == kCornerBottomRight;
    COutlineBox b;
    // With box.right = 300, inset 8 and width 50, left is 242 and right 292. Nothing is clamped,
    // so a size too large for the box crosses the opposite edge.
    b.left = right ? box.right - inset - width : box.left + inset;
    b.top = bottom ? box.bottom - inset - height : box.top + inset;
    b.right = b.left + width;
    b.bottom = b.top + height;
    return b;
}

COutlineBox LetterBox(const COutlinePixel* tips, int tipCount, int i, int width, int height,
                      const COutlineBox& box)
{
    double cx = 0.0;
    double cy = 0.0;
    for (int k = 0; k < tipCount; ++k) {
        cx += tips[k].x;
        cy += tips[k].y;
    }
    // tipCount must be at least 1 here, since the centroid is divided by it.
    cx /= tipCount;
    cy /= tipCount;
    double dx = tips[i].x - cx;
    double dy = tips[i].y - cy;
    double length = hypot(dx, dy);
    // A tip on the centroid, as with a single tip, has no direction to normalise, so up and left
    // is used.
    if (length < 1e-9) {
        dx = -1.0;
        dy = -1.0;
        length = hypot(dx, dy);
    }
    dx /= length;
    dy /= length;
    // The box's centre goes so far along the direction that the box clears the tip by the gap:
    // the distance from the centre to the box's edge along that direction, plus the gap.
    const double halfW = width * 0.5;
    const double halfH = height * 0.5;
    // For a 20 x 10 box and direction (0.6, 0.8) these are 16.67 and 6.25; the smaller is where
    // the ray leaves the box. The huge value takes an axis the direction hardly moves along out of
    // the choice.
    const double toEdgeX = fabs(dx) > 1e-9 ? halfW / fabs(dx) : 1e300;
    const double toEdgeY = fabs(dy) > 1e-9 ? halfH / fabs(dy) : 1e300;
    const double reach = (toEdgeX < toEdgeY ? toEdgeX : toEdgeY) + kLetterGap;
    // The 0.5 starts from the middle of the tip's pixel.
    const double centreX = tips[i].x + 0.5 + dx * reach;
    const double centreY = tips[i].y + 0.5 + dy * reach;
    COutlineBox b;
    // Rounds to the nearest pixel; floor does so for negative coordinates too, where a bare cast
    // would round towards zero.
    b.left = static_cast<int>(floor(centreX - halfW + 0.5));
    b.top = static_cast<int>(floor(centreY - halfH + 0.5));
    if (b.left + width > box.right) {
        b.left = box.right - width;
    }
    if (b.top + height > box.bottom) {
        b.top = box.bottom - height;
    }
    // The left and top edges are applied last, so a letter larger than the picture keeps its top
    // left part inside.
    b.left = b.left < box.left ? box.left : b.left;
    b.top = b.top < box.top ? box.top : b.top;
    b.right = b.left + width;
    b.bottom = b.top + height;
    return b;
}

std::wstring PictureFileName(int year, int month, int day, int hour, int minute, int second)
{
    wchar_t name[64];
    // Zero padding keeps the fields at fixed widths, so names sort by time.
    swprintf_s(name, 64, L"kowrel-%04d%02d%02d-%02d%02d%02d.png", year, month, day, hour, minute, second);
    return name;
}
