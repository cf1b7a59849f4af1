#include "core/marker_scale.h"
#include "core/dpi_scale.h"
#include "core/marker_label.h"
#include "core/monitors.h"

namespace {

const int kLabelHalf = 16;
const int kTipEdge = 2;

POINT ScalePoint(int x, int y, int dpi)
{
    const POINT p = {ScaleShapeCoordinate(x, dpi), ScaleShapeCoordinate(y, dpi)};
    return p;
}

} // namespace

int ScaleShapeCoordinate(int value, int dpi)
{
    if (value >= -kTipEdge && value <= kTipEdge) {
        return value;
    }
    return ScaleByDpi(value, dpi, kBaseDpi);
}

CMarkerShape MarkerShapeAt(int muki, int dpi)
{
    if (dpi <= 0) {
        dpi = kBaseDpi;
    }
    const CShapeRow& row = ShapeRowFor(muki);
    CMarkerShape shape;
    for (int i = 0; i < 3; ++i) {
        shape.triangle[i] = ScalePoint(row.p[i].x, row.p[i].y, dpi);
    }
    // Each outline point scaled where it lies, not as centre plus offset: a point on the tip's
    // row or column stays there, so the body never reaches past the tip.
    for (int i = 0; i < kDiscPoints; ++i) {
        shape.disc[i] = ScalePoint(row.label.x + kDiscOffsets[i].x, row.label.y + kDiscOffsets[i].y, dpi);
    }
    shape.label = ScalePoint(row.label.x, row.label.y, dpi);
    shape.labelHalf = ScaleByDpi(kLabelHalf, dpi, kBaseDpi);
    shape.fontPixels = ScaleByDpi(kMarkerLabelPixelHeight, dpi, kBaseDpi);
    const int kFar = 1 << 16;
    shape.quadrant.left = row.label.x >= 0 ? 0 : -kFar;
    shape.quadrant.right = row.label.x >= 0 ? kFar : 1;
    shape.quadrant.top = row.label.y >= 0 ? 0 : -kFar;
    shape.quadrant.bottom = row.label.y >= 0 ? kFar : 1;
    return shape;
}

RECT ScaledBodyArea(const RECT& area, int muki, int dpi)
{
    // The sides BodyArea shrinks, each by the margin grown with the scale.
    const RECT plain = BodyArea(area, muki);
    const int scale = dpi > 0 ? dpi : kBaseDpi;
    RECT box;
    box.left = area.left + ScaleByDpi(plain.left - area.left, scale, kBaseDpi);
    box.top = area.top + ScaleByDpi(plain.top - area.top, scale, kBaseDpi);
    box.right = area.right - ScaleByDpi(area.right - plain.right, scale, kBaseDpi);
    box.bottom = area.bottom - ScaleByDpi(area.bottom - plain.bottom, scale, kBaseDpi);
    return box;
}
