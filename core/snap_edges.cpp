#include "core/snap_edges.h"
#include <math.h>
#include <stdlib.h>
#include <algorithm>

namespace snap {

namespace {

// Why each constant has its value, and what pins it (core/snap_work.h says how to read it).

// The radius of the ring that tells a corner from a straight step: beyond the steps of a line
// zoomed to 200 %. At 4 SnapCorner.LinesCrossingAndBendingOnTheLinesOwnPixel fails; from 5 to 9
// nothing moves.
const int kStraightRing = 6;
// Radians (25°): arms this near to opposite run straight on. At 0.2
// SnapZoomedEdge.StepsOfAZoomedSlantedEdgeAreNoCorners fails, at 0.8
// SnapCorner.RotatedSquaresAndTriangles and SnapCorner.LinesCrossingAndBendingOnTheLinesOwnPixel;
// from 0.35 to 0.53 nothing moves.
const double kStraightTurn = 0.44;

} // namespace

bool StraightThrough(const CWork& k, int x, int y)
{
    const int ring = kStraightRing;
    const CSplit split = SplitNear(k, x, y, ring);
    if (split.dd <= 0) {
        return false;
    }
    const int n = 8 * ring;
    std::vector<int> cls(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double a = kTwoPi * i / n;
        const double sx = x + ring * cos(a), sy = y + ring * sin(a);
        const int x0 = static_cast<int>(floor(sx)), y0 = static_cast<int>(floor(sy));
        const float ax = static_cast<float>(sx - x0), ay = static_cast<float>(sy - y0);
        if (!ValidAt(k, x0, y0) || !ValidAt(k, x0 + 1, y0) || !ValidAt(k, x0, y0 + 1) || !ValidAt(k, x0 + 1, y0 + 1)) {
            return false;
        }
        const float t = (Position(split, ColourAt(k, x0, y0)) * (1 - ax) + Position(split, ColourAt(k, x0 + 1, y0)) * ax) *
                            (1 - ay) +
                        (Position(split, ColourAt(k, x0, y0 + 1)) * (1 - ax) +
                         Position(split, ColourAt(k, x0 + 1, y0 + 1)) * ax) *
                            ay;
        cls[static_cast<size_t>(i)] = t > 0.5f ? 1 : 0;
    }
    int start = -1;
    for (int i = 0; i < n && start < 0; ++i) {
        if (cls[static_cast<size_t>(i)] != cls[static_cast<size_t>((i + n - 1) % n)]) {
            start = i;
        }
    }
    if (start < 0) {
        return false;
    }
    // Runs of one class around the ring: their middles and lengths, in samples.
    std::vector<double> middle[2];
    std::vector<int> length[2];
    for (int j = 0; j < n;) {
        const int c = cls[static_cast<size_t>((start + j) % n)];
        int len = 0;
        while (j < n && cls[static_cast<size_t>((start + j) % n)] == c) {
            ++len;
            ++j;
        }
        middle[c].push_back(start + j - len + (len - 1) / 2.0);
        length[c].push_back(len);
    }
    const double tolerance = n * kStraightTurn / kTwoPi;
    if (middle[1].size() == 1) {
        return fabs(length[1][0] - n / 2.0) <= tolerance;
    }
    if (middle[1].size() == 2) {
        const int thin = length[1][0] + length[1][1] <= length[0][0] + length[0][1] ? 1 : 0;
        const double apart = fabs(remainder(middle[thin][1] - middle[thin][0], n));
        // A line is thin on the ring; quarters of a chessboard's crossing are not.
        return length[thin][0] <= n / 8 && length[thin][1] <= n / 8 && fabs(apart - n / 2.0) <= tolerance;
    }
    return false;
}

bool EdgePixel(const CWork& k, int ex, int ey, int rx, int ry, int& outX, int& outY)
{
    const size_t i = static_cast<size_t>(ey * k.w + ex);
    // Direction across the edge: the larger eigenvector of the gradient tensor, as a pixel step.
    const float xx = k.sxx[i], yy = k.syy[i], xy = k.sxy[i];
    const float angle = 0.5f * atan2f(2 * xy, xx - yy);
    const float ux = cosf(angle), uy = sinf(angle);
    int sx = static_cast<int>(floorf(ux * 1.4142f + 0.5f));
    int sy = static_cast<int>(floorf(uy * 1.4142f + 0.5f));
    sx = std::max(-1, std::min(1, sx));
    sy = std::max(-1, std::min(1, sy));
    if (sx == 0 && sy == 0) {
        return false;
    }
    const CSplit split = SplitNear(k, ex, ey, 3);
    if (split.dd <= 0) {
        return false;
    }
    const int reach = 3;
    int cls[2 * reach + 1];
    bool ok[2 * reach + 1];
    for (int s = -reach; s <= reach; ++s) {
        const int x = ex + s * sx, y = ey + s * sy;
        ok[s + reach] = ValidAt(k, x, y);
        cls[s + reach] = ok[s + reach] ? ClassAt(k, split, x, y) : -1;
    }
    // A run of one or two pixels with the other class on both sides is a line.
    int bestStep = 100;
    for (int start = -reach + 1; start <= reach - 1; ++start) {
        for (int len = 1; len <= 2; ++len) {
            const int end = start + len - 1;
            if (end > reach - 1) {
                continue;
            }
            const int c0 = cls[start + reach];
            bool run = c0 >= 0;
            for (int s = start; s <= end && run; ++s) {
                run = cls[s + reach] == c0;
            }
            if (!run || cls[start - 1 + reach] < 0 || cls[end + 1 + reach] < 0 ||
                cls[start - 1 + reach] == c0 || cls[end + 1 + reach] == c0) {
                continue;
            }
            for (int s = start; s <= end; ++s) {
                // Of a two-pixel run, the pixel farther from the threshold (the line's core).
                if (abs(s) > 2) {
                    continue;
                }
                const int x = ex + s * sx, y = ey + s * sy;
                const bool better = abs(s) < abs(bestStep) ||
                                    (len == 2 && abs(s) == abs(bestStep) &&
                                     fabsf(Position(split, ColourAt(k, x, y)) - 0.5f) >
                                         fabsf(Position(split, ColourAt(k, outX, outY)) - 0.5f));
                if (bestStep == 100 || better) {
                    bestStep = s;
                    outX = x;
                    outY = y;
                }
            }
        }
    }
    if (bestStep != 100) {
        return true;
    }
    // A step: the class change nearest to the gradient pixel.
    for (int d = 0; d <= 1; ++d) {
        for (int sign = -1; sign <= 1; sign += 2) {
            const int s0 = sign < 0 ? -d - 1 : d;    // pair (s0, s0 + 1)
            if (s0 < -reach || s0 + 1 > reach || cls[s0 + reach] < 0 || cls[s0 + 1 + reach] < 0 ||
                cls[s0 + reach] == cls[s0 + 1 + reach]) {
                continue;
            }
            const int x0 = ex + s0 * sx, y0 = ey + s0 * sy;
            const int x1 = x0 + sx, y1 = y0 + sy;
            const bool first = Dist2(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(rx),
                                     static_cast<float>(ry)) <=
                               Dist2(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(rx),
                                     static_cast<float>(ry));
            outX = first ? x0 : x1;
            outY = first ? y0 : y1;
            return true;
        }
    }
    return false;
}

} // namespace snap
