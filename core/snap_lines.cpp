#include "core/snap_lines.h"
#include <math.h>
#include <algorithm>

namespace snap {

namespace {

// Why each constant has its value, and what pins it (core/snap_work.h says how to read it).

// The radius of the ring that finds the arms: outside the crossing of lines up to 5 pixels wide,
// inside the 61-pixel square. At 6 and at 8
// SnapJunction.CrossingsAndJunctionsOfLinesGiveWhereTheirCentresMeetAtEveryZoom fails.
const int kRing = 7;
// Wider than this, an arm is an area, not a line: 2-pixel lines zoomed to 200 % are 4 wide. At 3
// SnapJunction.CrossingsAndJunctionsOfLinesGiveWhereTheirCentresMeetAtEveryZoom fails; from 4.5 to
// 9 nothing moves.
const double kArmWidest = 5.5;
// Radians (80°): a sharper bend of two lines is a corner of a shape, its tip the bend's outermost
// pixel. At 1.2 SnapJunction.FilledAndOutlinedTriangleCornersAtEveryZoom fails, at 1.6
// SnapJunction.CrossingsAndJunctionsOfLinesGiveWhereTheirCentresMeetAtEveryZoom.
const double kSharpBend = 1.4;
// How far out along an arm its centre line is fitted: far enough that the steps of a line zoomed
// to 150 % or 200 % even out, inside the square. At 18 and at 12
// SnapJunction.FilledAndOutlinedTriangleCornersAtEveryZoom fails; at 28 screenshots 87.8 % beside.
const int kArmReach = 24;

// An arm of a line leaving the meeting point: its direction and its width, from a ring around it.
struct CArm {
    double angle;
    double width;
};

// The arms of ink crossing a ring of radius r around (fx, fy); false where the ring leaves the
// known picture.
bool ArmsAround(const CWork& k, const CSplit& s, int ink, double fx, double fy, int r, std::vector<CArm>& arms)
{
    const int n = 8 * r;
    const double step = kTwoPi * r / n;
    std::vector<float> t(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double a = kTwoPi * i / n;
        t[static_cast<size_t>(i)] = InkBetween(k, s, ink, fx + r * cos(a), fy + r * sin(a));
        if (t[static_cast<size_t>(i)] < 0) {
            return false;
        }
    }
    // Start the walk on a sample without ink, so that no arm is cut in two.
    int start = -1;
    for (int i = 0; i < n && start < 0; ++i) {
        if (t[static_cast<size_t>(i)] < 0.1f) {
            start = i;
        }
    }
    if (start < 0) {
        return false;
    }
    arms.clear();
    double sum = 0, sumSin = 0, sumCos = 0;
    bool in = false;
    for (int j = 1; j <= n; ++j) {
        const int i = (start + j) % n;
        const float v = t[static_cast<size_t>(i)];
        if (v >= 0.1f) {
            const double a = kTwoPi * i / n;
            sum += v;
            sumSin += v * sin(a);
            sumCos += v * cos(a);
            in = true;
        } else if (in) {
            CArm arm = {atan2(sumSin, sumCos), sum * step};
            arms.push_back(arm);
            sum = sumSin = sumCos = 0;
            in = false;
        }
    }
    return true;
}

// The centre line of an arm, or of two opposite arms of one line through the meeting point: the
// middles of its cross-sections (rows for a steep line, columns for a flat one) from just outside
// the meeting area out to kArmReach, fitted with a straight line. Taken on both sides of the
// meeting point, the steps of a slanted or zoomed line even out. Gives a point and the unit normal.
bool ArmCentre(const CWork& k, const CSplit& s, int ink, double fx, double fy, const CArm& arm, bool bothSides,
               double& px, double& py, double& nx, double& ny)
{
    double dx = cos(arm.angle), dy = sin(arm.angle);
    const bool steep = fabs(dy) >= fabs(dx);
    const int half = static_cast<int>(ceil(arm.width)) + 2;
    const double inner = std::max(3.0, arm.width + 1.5);
    double lx = fx, ly = fy;    // a point of the line as known so far
    for (int pass = 0; pass < 2; ++pass) {
        double n = 0, su = 0, sv = 0, suu = 0, suv = 0;
        // u runs along the line's main axis (y when steep), v across it.
        const double main = steep ? dy : dx;
        const double cross = steep ? dx : dy;
        const double u0 = steep ? fy : fx;
        const double l0u = steep ? ly : lx;
        const double l0v = steep ? lx : ly;
        const int from = static_cast<int>(ceil(fabs(main) * inner));
        int to = static_cast<int>(floor(fabs(main) * (pass == 0 ? kArmReach / 2 : kArmReach)));
        // A whole number of the steps that a line zoomed by 3 / 2 or 2 repeats.
        if (to - from + 1 >= 6) {
            to = from + (to - from + 1) / 6 * 6 - 1;
        }
        for (int side = 0; side < (bothSides ? 2 : 1); ++side) {
            const double sign = (main > 0) == (side == 0) ? 1 : -1;
            for (int step = from; step <= to; ++step) {
                const double u = floor(u0 + 0.5) + sign * step;
                const double vPredicted = l0v + (u - l0u) * cross / main;
                const int vc = static_cast<int>(floor(vPredicted + 0.5));
                const int ui = static_cast<int>(u);
                // The run of ink nearest to the line's predicted place, alone: a crossing line or
                // another shape beside it stays out.
                int seed = vc - half - 1;
                float seedInk = 0.5f;
                for (int v = vc - 1; v <= vc + 1; ++v) {
                    const float t = InkAt(k, s, ink, steep ? v : ui, steep ? ui : v);
                    if (t > seedInk || (t == seedInk && seed < vc - half && t > 0.5f)) {
                        seedInk = t;
                        seed = v;
                    }
                }
                if (seed < vc - half) {
                    continue;
                }
                double mass = 0, moment = 0;
                bool known = true;
                int lo = seed, hi = seed;
                while (known) {
                    const float t = InkAt(k, s, ink, steep ? lo - 1 : ui, steep ? ui : lo - 1);
                    known = t >= 0;
                    if (!known || t <= 0.15f) {
                        break;
                    }
                    --lo;
                }
                while (known) {
                    const float t = InkAt(k, s, ink, steep ? hi + 1 : ui, steep ? ui : hi + 1);
                    known = t >= 0;
                    if (!known || t <= 0.15f) {
                        break;
                    }
                    ++hi;
                }
                if (!known || hi - lo + 1 > half) {
                    continue;
                }
                for (int v = lo - 1; v <= hi + 1; ++v) {
                    const float t = InkAt(k, s, ink, steep ? v : ui, steep ? ui : v);
                    if (t > 0) {
                        mass += t;
                        moment += t * v;
                    }
                }
                const double vm = moment / mass;
                n += 1;
                su += u;
                sv += vm;
                suu += u * u;
                suv += u * vm;
            }
        }
        if (n < 3) {
            return false;
        }
        const double den = n * suu - su * su;
        if (den <= 0) {
            return false;
        }
        const double slope = (n * suv - su * sv) / den;    // dv / du
        const double mu = su / n, mv = sv / n;
        px = steep ? mv : mu;
        py = steep ? mu : mv;
        const double len = sqrt(1 + slope * slope);
        const double ex = steep ? slope / len : 1 / len, ey = steep ? 1 / len : slope / len;
        // Keep the direction pointing out along the arm.
        const double sign = ex * dx + ey * dy >= 0 ? 1 : -1;
        dx = sign * ex;
        dy = sign * ey;
        nx = -dy;
        ny = dx;
        lx = px;
        ly = py;
    }
    return true;
}

} // namespace

int JunctionPixel(const CWork& k, const CSplit& s, double fx, double fy, int& outX, int& outY, double& bendX,
                  double& bendY, double& bendUx, double& bendUy)
{
    for (int ink = 1; ink >= 0; --ink) {
        // Found from the response peak, then again from the meeting point itself, so that the ring
        // and the sections centre on it.
        double mx = fx, my = fy;
        bool met = false;
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<CArm> arms;
            if (!ArmsAround(k, s, ink, mx, my, kRing, arms) || arms.size() < 2) {
                break;
            }
            bool thin = true;
            for (const CArm& arm : arms) {
                thin = thin && arm.width <= kArmWidest;
            }
            if (!thin) {
                break;
            }
            // Least squares: the point nearest to every arm's centre line.
            double a = 0, b = 0, c = 0, bx = 0, by = 0;
            int fitted = 0;
            double firstX = 0, firstY = 0;
            bool sharp = false;
            std::vector<unsigned char> done(arms.size(), 0);
            for (size_t i = 0; i < arms.size(); ++i) {
                if (done[i]) {
                    continue;
                }
                // An arm straight across the meeting point belongs to the same line.
                bool paired = false;
                for (size_t j = i + 1; j < arms.size() && !paired; ++j) {
                    const double turn = fabs(remainder(arms[j].angle - arms[i].angle, kTwoPi));
                    if (!done[j] && turn > kTwoPi / 2 - 0.26) {
                        done[j] = 1;
                        paired = true;
                    }
                }
                const CArm& arm = arms[i];
                double px, py, nx, ny;
                if (!ArmCentre(k, s, ink, mx, my, arm, paired, px, py, nx, ny)) {
                    continue;
                }
                // Two lines bending sharply meet at the bend's outermost pixel instead.
                if (fitted == 0) {
                    firstX = ny;
                    firstY = -nx;
                } else if (arms.size() == 2 && ny * firstX - nx * firstY > cos(kSharpBend)) {
                    sharp = true;
                    // Out of the bend: away from both arms.
                    const double ox = -(firstX + ny), oy = -(firstY - nx);
                    const double len = sqrt(ox * ox + oy * oy);
                    bendUx = len > 0 ? ox / len : 0;
                    bendUy = len > 0 ? oy / len : 0;
                }
                ++fitted;
                a += nx * nx;
                b += nx * ny;
                c += ny * ny;
                const double d = nx * px + ny * py;
                bx += nx * d;
                by += ny * d;
            }
            const double det = a * c - b * b;
            if (fitted < 2 || det < 0.05 * (a + c) * (a + c) / 4) {
                met = false;
                break;
            }
            const double nx = (c * bx - b * by) / det;
            const double ny = (a * by - b * bx) / det;
            if (fabs(nx - fx) > 3.5 || fabs(ny - fy) > 3.5) {
                met = false;
                break;
            }
            if (sharp) {
                bendX = nx;
                bendY = ny;
                return kSharpBendOfLines;
            }
            mx = nx;
            my = ny;
            met = true;
        }
        if (!met) {
            continue;
        }
        outX = static_cast<int>(floor(mx + 0.5 + 1e-3));
        outY = static_cast<int>(floor(my + 0.5 + 1e-3));
        return ValidAt(k, outX, outY) ? kJunction : kNoJunction;
    }
    return kNoJunction;
}

} // namespace snap
