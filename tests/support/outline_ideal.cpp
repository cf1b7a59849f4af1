/*
 * Works out expected pixels in integer arithmetic, so no rounding of fractions can blur a tie. A
 * line gets one pixel per step of its longer axis; a circle tries each column of an octant row
 * against the inequality and mirrors the result. Pixels are added to the caller's set, so shapes
 * merge and shared corners or mirrored duplicates count once.
 */
#include "support/outline_ideal.h"
#include <cstdlib>

namespace {

// floor(n / d) for d > 0.
long long FloorDiv(long long n, long long d)
{
    long long q = n / d;
    // Division truncates toward zero: -7 / 2 gives -3 with a remainder, and the floor is -4.
    if ((n % d != 0) && (n < 0)) {
        --q;
    }
    return q;
}

// Row b of the first octant: the largest a >= 0 with a^2 - a + b^2 < r^2, or -1.
int OctantColumn(int b, int r)
{
    int best = -1;
    for (int a = 0; a <= r + 1; ++a) {
        // The 1/4 from (a - 1/2)^2 is dropped, as it cannot change a strict comparison between
        // integers.
        if (static_cast<long long>(a) * a - a + static_cast<long long>(b) * b <
            static_cast<long long>(r) * r) {
            best = a;
        }
    }
    return best;
}

} // namespace

void AddIdealLine(int x0, int y0, int x1, int y1, CPixelSet* pixels)
{
    const long long dx = static_cast<long long>(x1) - x0;
    const long long dy = static_cast<long long>(y1) - y0;
    // A single point has no run, and the division below would be by zero.
    if (dx == 0 && dy == 0) {
        pixels->insert(std::make_pair(x0, y0));
        return;
    }
    // Along the major axis m, from the end with the smaller m; n is the minor axis.
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long dm = xMajor ? dx : dy;
    const long long dn = xMajor ? dy : dx;
    const int from = dm > 0 ? (xMajor ? x0 : y0) : (xMajor ? x1 : y1);
    const int fromN = dm > 0 ? (xMajor ? y0 : x0) : (xMajor ? y1 : x1);
    const long long run = std::llabs(dm);
    const long long rise = dm > 0 ? dn : -dn;
    for (long long step = 0; step <= run; ++step) {
        // fromN + floor(t + 1/2), t = step * rise / run
        const int m = static_cast<int>(from + step);
        // With run 4 and rise 2, step 1 gives floor(8 / 8) = 1; with rise -2 it gives floor(0 / 8)
        // = 0. Both ties go up.
        const int n = static_cast<int>(fromN + FloorDiv(2 * step * rise + run, 2 * run));
        pixels->insert(xMajor ? std::make_pair(m, n) : std::make_pair(n, m));
    }
}

void AddIdealCircle(int cx, int cy, int radius, CPixelSet* pixels)
{
    if (radius < 0) {
        return;
    }
    // The inequality has no solution for radius 0, so the centre is added here.
    if (radius == 0) {
        pixels->insert(std::make_pair(cx, cy));
        return;
    }
    for (int b = 0; b <= radius; ++b) {
        const int a = OctantColumn(b, radius);
        // For radius 2, rows 0 and 1 give column 2 and row 2 gives -1, which ends the octant.
        if (a < b) {
            break;
        }
        const int offsets[8][2] = {{a, b}, {b, a}, {-b, a}, {-a, b}, {-a, -b}, {-b, -a}, {b, -a}, {a, -b}};
        for (const auto& o : offsets) {
            pixels->insert(std::make_pair(cx + o[0], cy + o[1]));
        }
    }
}

void AddIdealTriangle(int ax, int ay, int bx, int by, int cx, int cy, CPixelSet* pixels)
{
    AddIdealLine(ax, ay, bx, by, pixels);
    AddIdealLine(ax, ay, cx, cy, pixels);
    AddIdealLine(bx, by, cx, cy, pixels);
}
