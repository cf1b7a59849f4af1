#include "core/snap_wedge.h"
#include <math.h>
#include <algorithm>

namespace snap {

namespace {

// Why each constant has its value, and what pins it (core/snap_work.h says how to read it).
// Compressed pictures give 93.2 / 94.7 %, scaled 90.9 / 91.5 %.

// The radius of the ring that finds a wedge's two arms: beyond the tip's blur of a pixel or two.
// At 6 nothing moves; at 8 scaled 90.3 / 90.9 %.
const int kTipRing = 7;
// The arm's edge is sampled from this far out of the tip, past its blur, to kTipTo. At 6
// SnapJunction.FilledAndOutlinedTriangleCornersAtEveryZoom fails; from 1 to 4 no figure moves by
// more than 0.1 point.
const int kTipFrom = 3;
// ... to this far: inside the 61-pixel square, and short of the next corner of a small shape. At 9
// and at 13 SnapJunction.FilledAndOutlinedTriangleCornersAtEveryZoom fails.
const int kTipTo = 11;
// How far across the arm its edge is looked for. From 1.25 to 5 no figure moves by more than 0.1
// point.
const double kTipSearch = 2.5;
// Squared pixels: the edge points' spread across a straight arm at most; a curved or ragged arm
// gives no tip. At 0.31 SnapJunction.FilledAndOutlinedTriangleCornersAtEveryZoom fails; from 0.05
// to 0.19 nothing moves.
const double kTipSpread = 0.25;
// Radians (15°): arms nearer to parallel than this meet nowhere sure. Nothing pins it: from 0.1 to
// 1.0 no test and no corpus figure moves (the corpus's wedges are wider).
const double kTipLeast = 0.26;
// Of the squared colour distance: two areas whose brightness differs by this share are told apart
// by brightness near the tip. At 1 (never) SnapBlurredTip.ColourBlurredBrightnessKept fails and
// compressed gives 88.6 %; at 0.08 compressed 92.7 %; from 0 to 0.03 nothing moves.
const float kTipBrightness = 0.05f;
// How far the tip may lie from where the corner was found: a blurred tip by a pixel or two, the
// rest is another feature. Nothing pins it: from 1 to 8 no figure moves by more than 0.1 point.
const double kTipMove = 4;
// A pixel holding this much of the wedge is one of its pixels. At 0.25 no figure moves by more
// than 0.1 point; at 0.45 scaled 89.7 / 90.4 %.
const float kTipShare = 0.35f;

// The position between the two areas at a point between pixels, or -1 where not known.
float PositionBetween(const CWork& k, const CSplit& s, double x, double y)
{
    const int x0 = static_cast<int>(floor(x)), y0 = static_cast<int>(floor(y));
    if (!ValidAt(k, x0, y0) || !ValidAt(k, x0 + 1, y0) || !ValidAt(k, x0, y0 + 1) || !ValidAt(k, x0 + 1, y0 + 1)) {
        return -1;
    }
    const float ax = static_cast<float>(x - x0), ay = static_cast<float>(y - y0);
    auto at = [&](int dx, int dy) { return std::max(0.0f, std::min(1.0f, TipPosition(s, ColourAt(k, x0 + dx, y0 + dy)))); };
    return (at(0, 0) * (1 - ax) + at(1, 0) * ax) * (1 - ay) + (at(0, 1) * (1 - ax) + at(1, 1) * ax) * ay;
}

// The tip of a filled wedge near (fx, fy) from its two straight edges: each edge's half-way
// crossings between the two areas, sampled out along the arm and fitted with a line, and the
// lines' meeting point. Blur (JPEG, scaling) moves the tip's own pixels but not the edges farther
// out. Gives the meeting point and which side (1 or 0 of the split) is the wedge.
bool WedgeTip(const CWork& k, const CSplit& s, double fx, double fy, double& tipX, double& tipY, int& wedge)
{
    const int n = 8 * kTipRing;
    std::vector<float> t(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double a = kTwoPi * i / n;
        t[static_cast<size_t>(i)] = PositionBetween(k, s, fx + kTipRing * cos(a), fy + kTipRing * sin(a));
        if (t[static_cast<size_t>(i)] < 0) {
            return false;
        }
    }
    // Exactly two crossings of the half-way level around the ring: the two arms.
    double cross[2] = {0, 0};
    int found = 0, inside = 0;
    for (int i = 0; i < n; ++i) {
        const float v0 = t[static_cast<size_t>(i)], v1 = t[static_cast<size_t>((i + 1) % n)];
        if ((v0 > 0.5f) != (v1 > 0.5f)) {
            if (found == 2) {
                return false;
            }
            cross[found++] = i + (0.5 - v0) / (v1 - v0);
        }
        inside += v0 > 0.5f ? 1 : 0;
    }
    if (found != 2) {
        return false;
    }
    wedge = inside * 2 < n ? 1 : 0;
    double lineX[2], lineY[2], dirX[2], dirY[2];
    for (int arm = 0; arm < 2; ++arm) {
        const double a = kTwoPi * cross[arm] / n;
        double dx = cos(a), dy = sin(a);
        for (int pass = 0; pass < 2; ++pass) {
            double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
            int m = 0;
            const double nx = -dy, ny = dx;
            for (int step = kTipFrom; step <= kTipTo; ++step) {
                const double cx = fx + step * dx, cy = fy + step * dy;
                // The half-way crossing across the arm nearest to its expected place.
                double best = 1e9;
                float prev = PositionBetween(k, s, cx - kTipSearch * nx, cy - kTipSearch * ny);
                for (int q = 1; q <= 4 * 2 * kTipSearch && prev >= 0; ++q) {
                    const double o = -kTipSearch + q * 0.25;
                    const float v = PositionBetween(k, s, cx + o * nx, cy + o * ny);
                    if (v < 0) {
                        break;
                    }
                    if ((v > 0.5f) != (prev > 0.5f)) {
                        const double at = o - 0.25 + 0.25 * (0.5 - prev) / (v - prev);
                        if (fabs(at) < fabs(best)) {
                            best = at;
                        }
                    }
                    prev = v;
                }
                if (best > 1e8) {
                    continue;
                }
                const double ex = cx + best * nx, ey = cy + best * ny;
                sx += ex;
                sy += ey;
                sxx += ex * ex;
                syy += ey * ey;
                sxy += ex * ey;
                ++m;
            }
            if (m < 4) {
                return false;
            }
            const double mx = sx / m, my = sy / m;
            const double cxx = sxx / m - mx * mx, cyy = syy / m - my * my, cxy = sxy / m - mx * my;
            const double angle = 0.5 * atan2(2 * cxy, cxx - cyy);
            double ux = cos(angle), uy = sin(angle);
            if (ux * dx + uy * dy < 0) {
                ux = -ux;
                uy = -uy;
            }
            // Straight: the points lie near the fitted line.
            const double across = 0.5 * (cxx + cyy) - sqrt(0.25 * Sq(static_cast<float>(cxx - cyy)) + cxy * cxy);
            if (across > kTipSpread) {
                return false;
            }
            dx = ux;
            dy = uy;
            lineX[arm] = mx;
            lineY[arm] = my;
        }
        dirX[arm] = dx;
        dirY[arm] = dy;
    }
    // Meeting point of the two lines.
    const double det = dirX[0] * (-dirY[1]) - dirY[0] * (-dirX[1]);
    if (fabs(det) < sin(kTipLeast)) {
        return false;
    }
    const double bx = lineX[1] - lineX[0], by = lineY[1] - lineY[0];
    const double u = (bx * (-dirY[1]) - by * (-dirX[1])) / det;
    tipX = lineX[0] + u * dirX[0];
    tipY = lineY[0] + u * dirY[0];
    return fabs(tipX - fx) <= kTipMove && fabs(tipY - fy) <= kTipMove;
}

} // namespace

float TipPosition(const CSplit& s, const float* c)
{
    const float la = 0.299f * s.a[0] + 0.587f * s.a[1] + 0.114f * s.a[2];
    const float ld = 0.299f * s.d[0] + 0.587f * s.d[1] + 0.114f * s.d[2];
    if (Sq(ld) < kTipBrightness * s.dd || Sq(ld) < 1) {
        return Position(s, c);
    }
    return (0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2] - la) / ld;
}

bool BlurredTipPixel(const CWork& k, int cx, int cy, double fx, double fy, int& outX, int& outY)
{
    const CSplit means = MeansNear(k, cx, cy, kTipRing);
    double tipX = 0, tipY = 0;
    int wedge = 0;
    if (means.dd <= 0 || !WedgeTip(k, means, fx, fy, tipX, tipY, wedge)) {
        return false;
    }
    const int tx = static_cast<int>(floor(tipX + 0.5)), ty = static_cast<int>(floor(tipY + 0.5));
    float nearest = 1e30f;
    for (int y = ty - 3; y <= ty + 3; ++y) {
        for (int x = tx - 3; x <= tx + 3; ++x) {
            if (!ValidAt(k, x, y)) {
                continue;
            }
            const float p = std::max(0.0f, std::min(1.0f, TipPosition(means, ColourAt(k, x, y))));
            if ((wedge == 1 ? p : 1 - p) < kTipShare) {
                continue;
            }
            const float d2 = Dist2(static_cast<float>(x), static_cast<float>(y), static_cast<float>(tipX),
                                   static_cast<float>(tipY));
            if (d2 < nearest) {
                nearest = d2;
                outX = x;
                outY = y;
            }
        }
    }
    return nearest < 1e30f;
}

} // namespace snap
