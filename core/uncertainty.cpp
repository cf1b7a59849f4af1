/*
 * Finds how far each measured figure can drift when every marked point may be off by one pixel in
 * any direction, and writes that drift as text. ComputeUncertainty takes the unmoved figures from
 * MeasureFigures, searches the moves of the reference and of the vertices separately, then
 * measures again at the extreme combinations and keeps the largest change. The figures share one
 * index order throughout: AB, AC, BC, the angles at A, B and C, area, r, R. FormatUncertainty
 * relies on that order to choose unit and decimals from the settings in g_view.
 */
#include "core/uncertainty.h"
#include <cmath>
#include <cwchar>
#include "core/view.h"

namespace {

enum { kNeighbours = 9, kPairs = kNeighbours * kNeighbours };

// Read in pairs, the nine moves of a pixel to itself or a neighbour. Move 4 is (0, 0), so the
// unmoved position is among the combinations.
const int kDx[kNeighbours] = {-1, 0, 1, -1, 0, 1, -1, 0, 1};
const int kDy[kNeighbours] = {-1, -1, -1, 0, 0, 0, 1, 1, 1};

CPoint32 Moved(CPoint32 p, int k)
{
    return {p.x + kDx[k], p.y + kDy[k]};
}

double PixelLength(CPoint32 p, CPoint32 q)
{
    // Widened to double before subtracting, so far apart coordinates cannot overflow.
    return std::hypot(static_cast<double>(q.x) - p.x, static_cast<double>(q.y) - p.y);
}

// The extremes of a quantity over the combinations, and which combination gives each.
struct CExtremes {
    // The values and indices mean something only once any is true.
    double low;
    double high;
    int lowAt;
    int highAt;
    bool any;
};

void Take(CExtremes& e, double value, int at)
{
    // Combinations without a finite value are passed over, so a degenerate one never becomes an
    // extreme. On a tie the first combination stays.
    if (!std::isfinite(value)) {
        return;
    }
    if (!e.any || value < e.low) {
        e.low = value;
        e.lowAt = at;
    }
    if (!e.any || value > e.high) {
        e.high = value;
        e.highAt = at;
    }
    e.any = true;
}

CExtremes NoExtremes()
{
    return CExtremes{0.0, 0.0, 0, 0, false};
}

// Vertex moves of one combination: k = ka + 9 kb + 81 kc.
void MoveVertices(const CMeasureInput& base, int k, CMeasureInput* out)
{
    // k is read as three digits in base 9, from 0 to 728. 364 = 4 + 9 * 4 + 81 * 4 moves nothing.
    // Each vertex is set from base, so moves do not add up when out is used again.
    out->vertex[0] = Moved(base.vertex[0], k % kNeighbours);
    out->vertex[1] = Moved(base.vertex[1], k / kNeighbours % kNeighbours);
    out->vertex[2] = Moved(base.vertex[2], k / kPairs);
}

void MoveModels(const CMeasureInput& base, int k, CMeasureInput* out)
{
    // A typed reference has no markers to move, and out keeps the model points it had.
    if (base.referenceOnScreen) {
        out->model[0] = Moved(base.model[0], k % kNeighbours);
        out->model[1] = Moved(base.model[1], k / kNeighbours);
    }
}

void Widen(double& spread, double value, double at)
{
    // A move that makes the figure vanish is left out rather than making the spread infinite.
    if (std::isfinite(value) && std::isfinite(at)) {
        const double change = std::fabs(value - at);
        if (change > spread) {
            spread = change;
        }
    }
}

int SignificantDecimals(double x, int decimals)
{
    if (x > 0.0 && std::isfinite(x)) {
        // Enough decimals for two significant digits: 0.034 has a logarithm of about -1.5, its
        // floor is -2, so 3 decimals are wanted. The setting is only ever raised, up to the limit
        // of 9; 12 wants 0 and keeps it. Zero has no logarithm and keeps it too.
        const int wanted = 1 - static_cast<int>(std::floor(std::log10(x)));
        if (wanted > decimals) {
            decimals = wanted;
        }
    }
    return decimals > 9 ? 9 : decimals;
}

void FormatAngleUncertainty(double angle, wchar_t* text)
{
    const CGeneralSettings& g = g_view.general;
    unsigned units = 360;
    int decimals = g.decimalDegree;
    switch (g.angleKind) {
    case 1:
        // Whole minutes, or seconds below one minute.
        if (angle * 10800.0 / kPi >= 1.0) {
            FormatDegMin(angle, text);
        } else {
            FormatDegMinSec(angle, text);
        }
        return;
    case 2:
        FormatDegMinSec(angle, text);
        return;
    case 3:
        FormatNumber(angle, SignificantDecimals(angle, g.decimalRadian), text);
        return;
    case 4:
        units = 400;
        decimals = g.decimalGrad;
        break;
    case 5:
        units = 100;
        decimals = g.decimalPercent;
        break;
    case 6:
        units = 6400;
        decimals = g.decimalMil;
        break;
    case 7:
        units = g.circ;
        decimals = g.decimalOthers;
        break;
    default:
        break;
    }
    // units is the number of units in a full turn and angle is in radians: 0.01 with 360 gives
    // about 0.573.
    const double value = angle * static_cast<double>(units) * 0.5 / kPi;
    FormatNumber(value, SignificantDecimals(value, decimals), text);
}

} // namespace

void MeasureFigures(const CMeasureInput& input, double figures[kMeasurementTextCount])
{
    CTriangle t;
    MeasureTriangleOf(input, &t);
    figures[0] = t.ab;
    figures[1] = t.ac;
    figures[2] = t.bc;
    figures[3] = t.angleA;
    figures[4] = t.angleB;
    figures[5] = t.angleC;
    figures[6] = t.area;
    // r and R keep this mark for no value unless the triangle is proper.
    figures[7] = kInfinity;
    figures[8] = kInfinity;
    if (t.proper) {
        CCentres centres;
        ComputeCentres(t.u, t.v, t.ref, t.ab, t.ac, t.bc, t.angleA, t.angleB, t.angleC, input.scale, &centres);
        figures[7] = centres.r;
        figures[8] = centres.R;
    }
    // Folds NaN into the same mark, so callers meet only one kind of missing figure.
    for (int i = 0; i < kMeasurementTextCount; ++i) {
        if (!std::isfinite(figures[i])) {
            figures[i] = kInfinity;
        }
    }
}

void ComputeUncertainty(const CMeasureInput& input, double uncertainty[kMeasurementTextCount])
{
    // Every figure grows with its pixel quantity (a side's length, the area, r and R in pixels)
    // and shrinks as the reference grows, so its extremes over all combinations lie where both
    // are at their extremes: the combinations are searched part by part, and the figure itself
    // is computed only at the few that hold its extremes. The angles do not depend on the
    // reference and are computed at every vertex combination.
    double at[kMeasurementTextCount];
    // The unmoved figures, from which every spread is measured. The result is the larger deviation
    // to either side, not half the range.
    MeasureFigures(input, at);
    double spread[kMeasurementTextCount] = {};

    // The reference: 81 combinations of the two markers on the screen, or the typed length.
    const int modelCombinations = input.referenceOnScreen ? kPairs : 1;
    CExtremes ref = NoExtremes();
    for (int k = 0; k < modelCombinations; ++k) {
        const double length = input.referenceOnScreen
                                  ? PixelLength(Moved(input.model[0], k % kNeighbours), Moved(input.model[1], k / kNeighbours))
                                  : static_cast<double>(input.referencePixels);
        // Markers one pixel apart can be moved onto each other. Such a zero length is no
        // reference, and as kInfinity it is dropped by Take.
        Take(ref, length > 0.0 ? length : kInfinity, k);
    }

    // The pixel quantities at every vertex combination.
    const int kVertexCombinations = kPairs * kNeighbours;
    CExtremes side[3] = {NoExtremes(), NoExtremes(), NoExtremes()};
    CExtremes area = NoExtremes();
    CExtremes inradius = NoExtremes();
    CExtremes circumradius = NoExtremes();
    CMeasureInput moved = input;
    for (int k = 0; k < kVertexCombinations; ++k) {
        MoveVertices(input, k, &moved);
        const CPoint32 a = moved.vertex[0];
        const CPoint32 b = moved.vertex[1];
        const CPoint32 c = moved.vertex[2];
        const double ab = PixelLength(a, b);
        const double ac = PixelLength(a, c);
        const double bc = PixelLength(b, c);
        Take(side[0], ab, k);
        // Without C only AB is searched; the other quantities keep any false and are skipped
        // below.
        if (!input.vertexCShown) {
            continue;
        }
        Take(side[1], ac, k);
        Take(side[2], bc, k);
        const long long cross = static_cast<long long>(b.x - a.x) * (c.y - a.y) -
                                static_cast<long long>(c.x - a.x) * (b.y - a.y);
        // Constant factors do not change which combination is extreme, so twice the area will do,
        // and the circumradius quantity below is twice R. Sides 4, 3, 5 give twiceArea 12, an
        // inradius of 12 / 12 = 1 and 60 / 12 = 5, where R is 2.5.
        const double twiceArea = std::fabs(static_cast<double>(cross));
        Take(area, twiceArea, k);

        CTriangle t;
        MeasureTriangleOf(moved, &t);
        Widen(spread[3], t.angleA, at[3]);
        Widen(spread[4], t.angleB, at[4]);
        Widen(spread[5], t.angleC, at[5]);
        // The same condition as in MeasureFigures: moves that leave no proper triangle have no r
        // or R to compare.
        if (t.proper) {
            Take(inradius, twiceArea / (ab + ac + bc), k);
            Take(circumradius, ab * ac * bc / twiceArea, k);
        }
    }

    // Each figure at the combinations of its extremes.
    const CExtremes* const pixelQuantity[kMeasurementTextCount] = {
        &side[0], &side[1], &side[2], nullptr, nullptr, nullptr, &area, &inradius, &circumradius,
    };
    for (int i = 0; i < kMeasurementTextCount; ++i) {
        const CExtremes* q = pixelQuantity[i];
        // The angles have no entry because their spreads were already widened in the vertex loop.
        if (!q || !q->any || !ref.any) {
            continue;
        }
        const int vertexAt[2] = {q->lowAt, q->highAt};
        const int refAt[2] = {ref.lowAt, ref.highAt};
        // Four pairings cover both ends, since the largest figure joins the high quantity with the
        // low reference. With AB and the reference both 10 pixels along a row, each ranges from 8
        // to about 12.17, so their ratio goes from 0.66 to 1.52 around 1, and the upper side
        // decides.
        for (int v : vertexAt) {
            for (int r : refAt) {
                MoveVertices(input, v, &moved);
                MoveModels(input, r, &moved);
                double figures[kMeasurementTextCount];
                MeasureFigures(moved, figures);
                Widen(spread[i], figures[i], at[i]);
            }
        }
    }

    for (int i = 0; i < kMeasurementTextCount; ++i) {
        // A figure that does not exist unmoved has no uncertainty either; FormatUncertainty shows
        // it as a dash.
        uncertainty[i] = std::isfinite(at[i]) ? spread[i] : kInfinity;
    }
}

void FormatUncertainty(int index, double uncertainty, wchar_t text[kValueTextCapacity])
{
    if (!std::isfinite(uncertainty)) {
        wcscpy_s(text, kValueTextCapacity, L"-");
        return;
    }
    const CGeneralSettings& g = g_view.general;
    // Angles arrive in radians and follow the chosen angle unit; the rest differ only in which
    // decimals setting they start from.
    if (index >= 3 && index <= 5) {
        FormatAngleUncertainty(uncertainty, text);
        return;
    }
    int decimals = g.decimalLength;
    if (index == 6) {
        decimals = g.decimalSquare;
    } else if (index == 7 || index == 8) {
        decimals = g.decimalGaisetsuen;
    }
    FormatNumber(uncertainty, SignificantDecimals(uncertainty, decimals), text);
}
