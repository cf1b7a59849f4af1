/*
 * Tests a point against two polygons built from the shape table, the triangle and the disc around
 * the label point, and reports a hit on either.
 */
#include "bench/marker_body.h"
#include <vector>
#include "core/marker_shape_table.h"

namespace {

bool InPolygon(const std::vector<double>& xs, const std::vector<double>& ys, double x, double y)
{
    bool in = false;
    for (size_t i = 0, j = xs.size() - 1; i < xs.size(); j = i++) {
        // The first test holds only for an edge that crosses the row y, so the division never
        // meets ys[j] == ys[i].
        if ((ys[i] > y) != (ys[j] > y) && x < (xs[j] - xs[i]) * (y - ys[i]) / (ys[j] - ys[i]) + xs[i]) {
            in = !in;
        }
    }
    return in;
}

} // namespace

bool OnMarkerBody(int muki, double dx, double dy)
{
    const CShapeRow& row = ShapeRowFor(muki);
    std::vector<double> tx, ty, cx, cy;
    for (const POINT& p : row.p) {
        tx.push_back(p.x);
        ty.push_back(p.y);
    }
    for (const POINT& o : kDiscOffsets) {
        cx.push_back(row.label.x + o.x);
        cy.push_back(row.label.y + o.y);
    }
    return InPolygon(tx, ty, dx, dy) || InPolygon(cx, cy, dx, dy);
}
