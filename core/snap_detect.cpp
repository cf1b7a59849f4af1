#include "core/snap_detect.h"
#include <math.h>
#include <stdlib.h>
#include <algorithm>

namespace {

// Thresholds, as fractions of the squared colour range around the feature (its local contrast,
// 13 pixels square, so that a faint line beside a dark border counts against its own
// surroundings), multiples of the image's noise energy (the median squared difference of a pixel
// from its four neighbours) and of its texture (the median windowed gradient energy, taken only
// on a photographed surface, not a drawing). A crisp right-angled corner reaches a smaller
// eigenvalue of 0.055 of the contrast and a crisp edge a gradient energy of 0.28; pure noise
// reaches 0.03 of its own contrast but only 0.4 of its noise energy, so the noise factors keep it
// out; grass and gravel reach their texture's level everywhere.
const float kCornerContrast = 0.006f;
const float kCornerNoise = 4.0f;
const float kCornerRatio = 0.12f;     // smaller to larger eigenvalue: straight edges and stairs stay below
const float kEdgeContrast = 0.03f;
const float kEdgeNoise = 8.0f;
const float kEdgeCoherence = 0.6f;
const float kCornerTexture = 2.2f;
const float kEdgeTexture = 24.0f;
const float kDrawnShare = 0.2f;       // this share of exactly flat pixels: a drawing, not a surface
const float kDrawnTwins = 0.75f;     // this share of pixels equal to a neighbour: a drawing
const float kFloor = 12.0f;           // energy of a step of about 4 grey levels: never a feature

const float kStrokeReach = 12.0f;   // corners farther apart than this are never one stroke's
const int kCrispArm = 4;       // a crisp right-angled turn: arms of at least this many pixels
const int kCrispArea = 6;      // a filled corner has this many pixels square of its colour (lines up to 5 wide have not)
const int kCrispOutside = 7;   // a filled corner's outside holds no same colour this near (lines up to 6 wide)
const int kCrispNear = 2;      // how far from the response peak the turn pixel may lie
const float kCrispStep = 8.0f; // levels by which a turn differs from what is beside it

const int kFit = 3;     // half side of the window of the meeting-point fit
const double kFitMove = 3;    // how far the fit may move from the response peak
const int kWindow[5] = {1, 4, 6, 4, 1};    // binomial window, sum 16

struct CWork {
    int w;
    int h;
    std::vector<float> col;        // 3 per pixel
    std::vector<unsigned char> valid;
    std::vector<unsigned char> gradOk;
    std::vector<float> jxx, jyy, jxy;   // per pixel, summed over the channels
    std::vector<float> sxx, syy, sxy;   // windowed
    float texture;                 // median windowed gradient energy of a surface; 0 for a drawing
    float noise;                   // median squared residual against the four neighbours
    bool drawn;                    // most pixels equal a neighbour exactly
};

float Sq(float v)
{
    return v * v;
}

bool Inside(const CWork& k, int x, int y)
{
    return x >= 0 && y >= 0 && x < k.w && y < k.h;
}

bool ValidAt(const CWork& k, int x, int y)
{
    return Inside(k, x, y) && k.valid[static_cast<size_t>(y * k.w + x)] != 0;
}

const float* ColourAt(const CWork& k, int x, int y)
{
    return &k.col[static_cast<size_t>(3 * (y * k.w + x))];
}

void Prepare(CWork& k, const CSnapImage& image)
{
    k.w = image.width;
    k.h = image.height;
    const size_t n = static_cast<size_t>(k.w) * static_cast<size_t>(k.h);
    k.col.assign(3 * n, 0.0f);
    k.valid.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = i < image.pixels.size() ? image.pixels[i] : 0;
        k.col[3 * i + 0] = static_cast<float>((p >> 16) & 0xff);
        k.col[3 * i + 1] = static_cast<float>((p >> 8) & 0xff);
        k.col[3 * i + 2] = static_cast<float>(p & 0xff);
        k.valid[i] = (i < image.ignore.size() && image.ignore[i]) ? 0 : 1;
    }

    // Gradients (Sobel, divided by 8: a step of height c gives c / 2 on both of its sides) only
    // where the whole 3 x 3 neighbourhood belongs to the picture.
    k.gradOk.assign(n, 0);
    k.jxx.assign(n, 0.0f);
    k.jyy.assign(n, 0.0f);
    k.jxy.assign(n, 0.0f);
    std::vector<float> residuals;
    residuals.reserve(n);
    for (int y = 1; y + 1 < k.h; ++y) {
        for (int x = 1; x + 1 < k.w; ++x) {
            bool ok = true;
            for (int dy = -1; dy <= 1 && ok; ++dy) {
                for (int dx = -1; dx <= 1 && ok; ++dx) {
                    ok = k.valid[static_cast<size_t>((y + dy) * k.w + x + dx)] != 0;
                }
            }
            if (!ok) {
                continue;
            }
            const size_t i = static_cast<size_t>(y * k.w + x);
            k.gradOk[i] = 1;
            float xx = 0, yy = 0, xy = 0, e = 0;
            for (int c = 0; c < 3; ++c) {
                auto v = [&](int dx, int dy) { return ColourAt(k, x + dx, y + dy)[c]; };
                const float gx = (v(1, -1) + 2 * v(1, 0) + v(1, 1) - v(-1, -1) - 2 * v(-1, 0) - v(-1, 1)) / 8;
                const float gy = (v(-1, 1) + 2 * v(0, 1) + v(1, 1) - v(-1, -1) - 2 * v(0, -1) - v(1, -1)) / 8;
                xx += gx * gx;
                yy += gy * gy;
                xy += gx * gy;
                e += Sq(v(0, 0) - (v(1, 0) + v(-1, 0) + v(0, 1) + v(0, -1)) / 4);
            }
            k.jxx[i] = xx;
            k.jyy[i] = yy;
            k.jxy[i] = xy;
            residuals.push_back(e);
        }
    }
    k.noise = 0;
    if (!residuals.empty()) {
        std::nth_element(residuals.begin(), residuals.begin() + static_cast<std::ptrdiff_t>(residuals.size() / 2),
                         residuals.end());
        k.noise = residuals[residuals.size() / 2];
    }

    k.sxx.assign(n, 0.0f);
    k.syy.assign(n, 0.0f);
    k.sxy.assign(n, 0.0f);
    std::vector<float> traces;
    traces.reserve(n);
    for (int y = 0; y < k.h; ++y) {
        for (int x = 0; x < k.w; ++x) {
            float xx = 0, yy = 0, xy = 0;
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    if (!Inside(k, x + dx, y + dy)) {
                        continue;
                    }
                    const size_t j = static_cast<size_t>((y + dy) * k.w + x + dx);
                    const float wt = static_cast<float>(kWindow[dx + 2] * kWindow[dy + 2]) / 256.0f;
                    xx += wt * k.jxx[j];
                    yy += wt * k.jyy[j];
                    xy += wt * k.jxy[j];
                }
            }
            const size_t i = static_cast<size_t>(y * k.w + x);
            k.sxx[i] = xx;
            k.syy[i] = yy;
            k.sxy[i] = xy;
            if (k.valid[i]) {
                traces.push_back(xx + yy);
            }
        }
    }
    // A drawing (an interface, a diagram) is exactly flat in many places; a photographed surface
    // nowhere. Only the latter has a texture to hold features against.
    size_t flat = 0, measured = 0;
    for (size_t i = 0; i < n; ++i) {
        if (k.gradOk[i]) {
            ++measured;
            flat += k.jxx[i] + k.jyy[i] == 0 ? 1 : 0;
        }
    }
    // A drawing repeats its colours: most of its pixels equal a neighbour exactly, even where
    // icons, text and dotted borders leave few flat places. Noise and a photographed surface
    // seldom do.
    size_t same = 0, counted = 0;
    for (int y = 0; y < k.h; ++y) {
        for (int x = 0; x < k.w; ++x) {
            const size_t i = static_cast<size_t>(y * k.w + x);
            if (!k.valid[i]) {
                continue;
            }
            ++counted;
            const uint32_t p = image.pixels[i] & 0xffffffu;
            bool twin = false;
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            for (int e = 0; e < 4 && !twin; ++e) {
                twin = ValidAt(k, nx[e], ny[e]) &&
                       (image.pixels[static_cast<size_t>(ny[e] * k.w + nx[e])] & 0xffffffu) == p;
            }
            same += twin ? 1 : 0;
        }
    }
    const bool drawn = static_cast<float>(same) >= kDrawnTwins * static_cast<float>(counted);
    k.texture = 0;
    k.drawn = drawn;
    if (drawn) {
        k.noise = 0;    // a drawing: its busy places are drawn, not noise
    }
    if (!traces.empty() && flat < kDrawnShare * static_cast<float>(measured) && !drawn) {
        std::nth_element(traces.begin(), traces.begin() + static_cast<std::ptrdiff_t>(traces.size() / 2), traces.end());
        k.texture = traces[traces.size() / 2];
    }
}

// The squared colour range near (x, y): what a feature there is measured against, so that a faint
// line beside a dark border still counts against its own surroundings.
float LocalContrast(const CWork& k, int x, int y)
{
    const int reach = 6;
    float lo[3] = {255, 255, 255};
    float hi[3] = {0, 0, 0};
    for (int yy = y - reach; yy <= y + reach; ++yy) {
        for (int xx = x - reach; xx <= x + reach; ++xx) {
            if (!ValidAt(k, xx, yy)) {
                continue;
            }
            const float* c = ColourAt(k, xx, yy);
            for (int i = 0; i < 3; ++i) {
                lo[i] = std::min(lo[i], c[i]);
                hi[i] = std::max(hi[i], c[i]);
            }
        }
    }
    float contrast = 0;
    for (int i = 0; i < 3; ++i) {
        if (hi[i] > lo[i]) {
            contrast += Sq(hi[i] - lo[i]);
        }
    }
    return contrast;
}

void Eigen(float xx, float yy, float xy, float& small, float& large)
{
    const float mean = (xx + yy) / 2;
    const float d = sqrtf(Sq((xx - yy) / 2) + Sq(xy));
    small = mean - d;
    large = mean + d;
}

float MinEigenAt(const CWork& k, size_t i)
{
    float small, large;
    Eigen(k.sxx[i], k.syy[i], k.sxy[i], small, large);
    return small;
}

float Dist2(float ax, float ay, float bx, float by)
{
    return Sq(ax - bx) + Sq(ay - by);
}

// The two-class split of the picture near a point: each pixel's position between the two most
// different colours there, 0 at one and 1 at the other.
struct CSplit {
    float a[3];
    float d[3];
    float dd;
};

CSplit SplitNear(const CWork& k, int cx, int cy, int reach)
{
    CSplit s = {{0, 0, 0}, {0, 0, 0}, 0};
    float mean[3] = {0, 0, 0};
    int count = 0;
    for (int y = cy - reach; y <= cy + reach; ++y) {
        for (int x = cx - reach; x <= cx + reach; ++x) {
            if (ValidAt(k, x, y)) {
                const float* c = ColourAt(k, x, y);
                for (int i = 0; i < 3; ++i) {
                    mean[i] += c[i];
                }
                ++count;
            }
        }
    }
    if (count == 0) {
        return s;
    }
    for (float& m : mean) {
        m /= static_cast<float>(count);
    }
    // Farthest from the mean, then farthest from that one.
    float best = -1;
    const float* far1 = nullptr;
    for (int pass = 0; pass < 2; ++pass) {
        const float* from = pass == 0 ? mean : far1;
        best = -1;
        const float* found = nullptr;
        for (int y = cy - reach; y <= cy + reach; ++y) {
            for (int x = cx - reach; x <= cx + reach; ++x) {
                if (!ValidAt(k, x, y)) {
                    continue;
                }
                const float* c = ColourAt(k, x, y);
                const float e = Sq(c[0] - from[0]) + Sq(c[1] - from[1]) + Sq(c[2] - from[2]);
                if (e > best) {
                    best = e;
                    found = c;
                }
            }
        }
        if (pass == 0) {
            far1 = found;
        } else {
            for (int i = 0; i < 3; ++i) {
                s.a[i] = far1[i];
                s.d[i] = found[i] - far1[i];
            }
        }
    }
    s.dd = Sq(s.d[0]) + Sq(s.d[1]) + Sq(s.d[2]);
    return s;
}

float Position(const CSplit& s, const float* c)
{
    if (s.dd <= 0) {
        return 0;
    }
    return ((c[0] - s.a[0]) * s.d[0] + (c[1] - s.a[1]) * s.d[1] + (c[2] - s.a[2]) * s.d[2]) / s.dd;
}

int ClassAt(const CWork& k, const CSplit& s, int x, int y)
{
    return Position(s, ColourAt(k, x, y)) > 0.5f ? 1 : 0;
}

// How much of the ink a pixel holds (0 to 1), or -1 where the picture is not known.
float InkAt(const CWork& k, const CSplit& s, int ink, int x, int y)
{
    if (!ValidAt(k, x, y)) {
        return -1;
    }
    const float t = std::max(0.0f, std::min(1.0f, Position(s, ColourAt(k, x, y))));
    return ink == 1 ? t : 1 - t;
}

float InkBetween(const CWork& k, const CSplit& s, int ink, double x, double y)
{
    const int x0 = static_cast<int>(floor(x)), y0 = static_cast<int>(floor(y));
    const float ax = static_cast<float>(x - x0), ay = static_cast<float>(y - y0);
    const float a = InkAt(k, s, ink, x0, y0), b = InkAt(k, s, ink, x0 + 1, y0);
    const float c = InkAt(k, s, ink, x0, y0 + 1), d = InkAt(k, s, ink, x0 + 1, y0 + 1);
    if (a < 0 || b < 0 || c < 0 || d < 0) {
        return -1;
    }
    return (a * (1 - ax) + b * ax) * (1 - ay) + (c * (1 - ax) + d * ax) * ay;
}

// An arm of a line leaving the meeting point: its direction and its width, from a ring around it.
struct CArm {
    double angle;
    double width;
};

const double kTwoPi = 6.283185307179586;
const int kRing = 7;                 // radius of the ring that finds the arms
const double kArmWidest = 5.5;       // wider than this, an arm is an area, not a line
const double kSharpBend = 1.4;       // radians (80°): a sharper bend of two lines is a corner of a shape
const int kArmReach = 24;            // how far out along an arm its centre line is fitted
const int kStraightRing = 6;         // radius of the ring that tells a corner from a straight step
const int kTipRing = 7;              // radius of the ring that finds a wedge's two arms
const int kTipFrom = 3;              // the arm's edge is sampled from this far out of the tip ...
const int kTipTo = 11;               // ... to this far
const double kTipSearch = 2.5;       // how far across the arm its edge is looked for
const double kTipSpread = 0.25;      // squared pixels: the edge points' spread across a straight arm
const double kTipLeast = 0.26;       // radians (15°): arms nearer to parallel than this meet nowhere sure
const float kTipBrightness = 0.05f;    // of the squared colour distance: areas told apart by brightness
const double kTipMove = 4;           // how far the tip may lie from where the corner was found
const float kTipShare = 0.35f;       // a pixel holding this much of the wedge is one of its pixels
const double kStraightTurn = 0.44;   // radians (25°): arms this near to opposite run straight on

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

enum {
    kNoJunction = 0,
    kJunction = 1,    // lines cross or meet: the pixel is given
    kSharpBendOfLines = 2,    // two lines bend sharply: only their meeting point is given
};

// Where lines one to a few pixels wide meet or cross near (fx, fy): the pixel under the meeting
// point of their centre lines, a centre between two pixels giving the lower or the right one.
// For a sharp bend of two lines, the meeting point (bendX, bendY) alone.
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

// Whether the picture runs straight through (x, y) at a few pixels' scale: a ring around it crosses
// one boundary at two opposite places (an edge) or one line at two opposite places. The steps of
// a slanted edge or line, zoomed or not, give corner responses of their own; a corner's arms are
// not opposite.
bool StraightThrough(const CWork& k, int x, int y, int ring)
{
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

// The two areas near a point as their mean colours: the extremes of SplitNear, then each pixel
// given to the nearer and the means taken again, so that a few ringing or noisy pixels do not set
// the level between them.
CSplit MeansNear(const CWork& k, int cx, int cy, int reach)
{
    CSplit s = SplitNear(k, cx, cy, reach);
    for (int pass = 0; pass < 2 && s.dd > 0; ++pass) {
        double sum[2][3] = {{0, 0, 0}, {0, 0, 0}};
        int count[2] = {0, 0};
        for (int y = cy - reach; y <= cy + reach; ++y) {
            for (int x = cx - reach; x <= cx + reach; ++x) {
                if (!ValidAt(k, x, y)) {
                    continue;
                }
                const float* c = ColourAt(k, x, y);
                const int side = Position(s, c) > 0.5f ? 1 : 0;
                for (int i = 0; i < 3; ++i) {
                    sum[side][i] += c[i];
                }
                ++count[side];
            }
        }
        if (count[0] == 0 || count[1] == 0) {
            break;
        }
        for (int i = 0; i < 3; ++i) {
            s.a[i] = static_cast<float>(sum[0][i] / count[0]);
            s.d[i] = static_cast<float>(sum[1][i] / count[1]) - s.a[i];
        }
        s.dd = Sq(s.d[0]) + Sq(s.d[1]) + Sq(s.d[2]);
    }
    return s;
}

// A pixel's position between the two areas by brightness alone where they differ enough in it:
// JPEG keeps colour at half the resolution, so near a tip the hue of a pixel lags its brightness.
float TipPosition(const CSplit& s, const float* c)
{
    const float la = 0.299f * s.a[0] + 0.587f * s.a[1] + 0.114f * s.a[2];
    const float ld = 0.299f * s.d[0] + 0.587f * s.d[1] + 0.114f * s.d[2];
    if (Sq(ld) < kTipBrightness * s.dd || Sq(ld) < 1) {
        return Position(s, c);
    }
    return (0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2] - la) / ld;
}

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
        if (t[static_cast<size_t>(i)] < 0) {{

            return false; }
        }
    }
    // Exactly two crossings of the half-way level around the ring: the two arms.
    double cross[2] = {0, 0};
    int found = 0, inside = 0;
    for (int i = 0; i < n; ++i) {
        const float v0 = t[static_cast<size_t>(i)], v1 = t[static_cast<size_t>((i + 1) % n)];
        if ((v0 > 0.5f) != (v1 > 0.5f)) {
            if (found == 2) {{

                return false; }
            }
            cross[found++] = i + (0.5 - v0) / (v1 - v0);
        }
        inside += v0 > 0.5f ? 1 : 0;
    }
    if (found != 2) {{

        return false; }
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
            if (m < 4) {{

                return false; }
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
            if (across > kTipSpread) {{

                return false; }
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
    if (fabs(det) < sin(kTipLeast)) {{

        return false; }
    }
    const double bx = lineX[1] - lineX[0], by = lineY[1] - lineY[0];
    const double u = (bx * (-dirY[1]) - by * (-dirX[1])) / det;
    tipX = lineX[0] + u * dirX[0];
    tipY = lineY[0] + u * dirY[0];
    return fabs(tipX - fx) <= kTipMove && fabs(tipY - fy) <= kTipMove;
}

// Whether the pixels at (ax, ay) and (bx, by) are both known and of exactly one colour.
bool SameColour(const CWork& k, int ax, int ay, int bx, int by)
{
    if (!ValidAt(k, ax, ay) || !ValidAt(k, bx, by)) {
        return false;
    }
    const float* a = ColourAt(k, ax, ay);
    const float* b = ColourAt(k, bx, by);
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Whether the pixel at (x, y) is known and of another colour than (cx, cy), clearly.
bool OtherColour(const CWork& k, int cx, int cy, int x, int y)
{
    if (!ValidAt(k, x, y)) {
        return false;
    }
    const float* a = ColourAt(k, cx, cy);
    const float* b = ColourAt(k, x, y);
    return std::max(std::max(fabsf(a[0] - b[0]), fabsf(a[1] - b[1])), fabsf(a[2] - b[2])) >= kCrispStep;
}

// Whether the colour of (x, y) lies between those of (ax, ay) and (bx, by) in every channel: the
// pixel then blends them (anti-aliasing), it draws nothing of its own.
bool Blends(const CWork& k, int x, int y, int ax, int ay, int bx, int by)
{
    if (!ValidAt(k, ax, ay) || !ValidAt(k, bx, by)) {
        return false;
    }
    const float* c = ColourAt(k, x, y);
    const float* a = ColourAt(k, ax, ay);
    const float* b = ColourAt(k, bx, by);
    if (!OtherColour(k, x, y, ax, ay) || !OtherColour(k, x, y, bx, by)) {
        return false;
    }
    for (int e = 0; e < 3; ++e) {
        if (c[e] < std::min(a[e], b[e]) - 2 || c[e] > std::max(a[e], b[e]) + 2) {
            return false;
        }
    }
    return true;
}

// Whether (x, y) is where a crisp drawing turns a right angle along the pixel grid, its arms running
// to hx and vy: a one-pixel line bending there, or the corner pixel of a filled area whose outside
// is no line of a few pixels with the same colour beyond it (the inside of a bend of lines).
bool CrispTurn(const CWork& k, int x, int y, int hx, int vy)
{
    for (int i = 0; i < kCrispArm; ++i) {
        if (!SameColour(k, x, y, x + hx * i, y) || !SameColour(k, x, y, x, y + vy * i) ||
            !OtherColour(k, x, y, x + hx * i, y - vy) || !OtherColour(k, x, y, x - hx, y + vy * i)) {
            return false;
        }
    }
    if (!OtherColour(k, x, y, x - hx, y - vy)) {
        return false;
    }
    if (OtherColour(k, x, y, x + hx, y + vy)) {
        for (int i = 1; i < kCrispArm; ++i) {
            if (!OtherColour(k, x, y, x + hx * i, y + vy) || !OtherColour(k, x, y, x + hx, y + vy * i)) {
                return false;
            }
        }
        return true;
    }
    for (int j = 0; j < kCrispArea; ++j) {
        for (int i = 0; i < kCrispArea; ++i) {
            if (!SameColour(k, x, y, x + hx * i, y + vy * j)) {
                return false;
            }
        }
    }
    // Just outside an anti-aliased corner the two edges' pixels and the one between them differ; a
    // drawn line turning round the area has one colour.
    const bool drawnOutline = SameColour(k, x - hx, y, x, y - vy) && SameColour(k, x - hx, y, x - hx, y - vy);
    if (!drawnOutline && (Blends(k, x - hx, y, x, y, x - 2 * hx, y) || Blends(k, x, y - vy, x, y, x, y - 2 * vy))) {
        return false;
    }
    for (int d = 2; d <= kCrispOutside; ++d) {
        if (!OtherColour(k, x, y, x - hx * d, y) || !OtherColour(k, x, y, x, y - vy * d) ||
            !OtherColour(k, x, y, x - hx * d, y - vy * d)) {
            return false;
        }
    }
    return true;
}

// Whether the drawing turns a right angle along the grid at (x, y), its arms running either way.
bool CrispTurnAt(const CWork& k, int x, int y)
{
    for (int hx = -1; hx <= 1; hx += 2) {
        for (int vy = -1; vy <= 1; vy += 2) {
            if (CrispTurn(k, x, y, hx, vy)) {
                return true;
            }
        }
    }
    return false;
}

// In a drawing, the pixel near the response peak (px, py) where the drawing turns a right angle along
// the grid: that pixel is the corner itself. Thin lines of several tones side by side (the borders of
// an interface) move the general fit, not this.
bool CrispCorner(const CWork& k, int px, int py, int& outX, int& outY)
{
    int best = -1;
    for (int dy = -kCrispNear; dy <= kCrispNear; ++dy) {
        for (int dx = -kCrispNear; dx <= kCrispNear; ++dx) {
            const int d = dx * dx + dy * dy;
            if (best >= 0 && d >= best) {
                continue;
            }
            if (CrispTurnAt(k, px + dx, py + dy)) {
                best = d;
                outX = px + dx;
                outY = py + dy;
            }
        }
    }
    return best >= 0;
}

// Whether the corner pixels (ax, ay) and (bx, by) lie on one stroke: near each other with the
// straight way between them all of one colour class. A weaker corner there is a step or a bend on an
// arm of the stronger one, no corner of its own.
bool OnOneStroke(const CWork& k, int ax, int ay, int bx, int by)
{
    const float d2 = Dist2(static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(bx), static_cast<float>(by));
    if (d2 > Sq(kStrokeReach)) {
        return false;
    }
    const CSplit split = SplitNear(k, ax, ay, 4);
    const int cls = ClassAt(k, split, ax, ay);
    const int steps = static_cast<int>(ceilf(2.0f * sqrtf(d2)));
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const int x = static_cast<int>(floor(ax + t * (bx - ax) + 0.5));
        const int y = static_cast<int>(floor(ay + t * (by - ay) + 0.5));
        bool on = false;
        for (int e = 0; e < 9 && !on; ++e) {
            const int nx = x + e % 3 - 1, ny = y + e / 3 - 1;
            on = ValidAt(k, nx, ny) && ClassAt(k, split, nx, ny) == cls;
        }
        if (!on) {
            return false;
        }
    }
    return true;
}

// The corner pixel for a response peak at (px, py): the meeting point of the edges around it,
// then the pixel of the narrower side nearest to that point.
bool CornerPixel(const CWork& k, int px, int py, int rx, int ry, int& outX, int& outY)
{
    // Least squares: the point that lies on the tangent line of every gradient pixel nearby, taken
    // again around the point found so that the window centres on the meeting point.
    double fx = px, fy = py;
    int wx = px, wy = py;
    for (int pass = 0; pass < 3; ++pass) {
        double a = 0, b = 0, c = 0, bx = 0, by = 0;
        for (int dy = -kFit; dy <= kFit; ++dy) {
            for (int dx = -kFit; dx <= kFit; ++dx) {
                const int x = wx + dx;
                const int y = wy + dy;
                if (!Inside(k, x, y)) {
                    continue;
                }
                const size_t j = static_cast<size_t>(y * k.w + x);
                if (!k.gradOk[j]) {
                    continue;
                }
                a += k.jxx[j];
                b += k.jxy[j];
                c += k.jyy[j];
                bx += k.jxx[j] * x + k.jxy[j] * y;
                by += k.jxy[j] * x + k.jyy[j] * y;
            }
        }
        const double det = a * c - b * b;
        if (det <= 1e-6 * (a + c) * (a + c)) {
            break;
        }
        const double nx = (c * bx - b * by) / det;
        const double ny = (a * by - b * bx) / det;
        if (fabs(nx - px) > kFitMove || fabs(ny - py) > kFitMove) {
            break;
        }
        fx = nx;
        fy = ny;
        const int nwx = static_cast<int>(floor(fx + 0.5));
        const int nwy = static_cast<int>(floor(fy + 0.5));
        if (nwx == wx && nwy == wy) {
            break;
        }
        wx = nwx;
        wy = nwy;
    }
    int cx = static_cast<int>(floor(fx + 0.5));
    int cy = static_cast<int>(floor(fy + 0.5));
    if (k.texture > 0) {
        // A photographed surface has no pixel-exact outline: its corner is where the edges meet.
        outX = cx;
        outY = cy;
        return ValidAt(k, cx, cy);
    }
    const CSplit split = SplitNear(k, cx, cy, 3);
    if (split.dd <= 0) {
        return false;
    }
    double bendX = 0, bendY = 0, bendUx = 0, bendUy = 0;
    const int junction = JunctionPixel(k, split, fx, fy, outX, outY, bendX, bendY, bendUx, bendUy);
    if (junction == kJunction) {
        return true;
    }
    if (junction == kSharpBendOfLines) {
        // The edges' fit lies inside a sharp bend of lines; their centre lines meet at its tip.
        fx = bendX;
        fy = bendY;
        cx = static_cast<int>(floor(fx + 0.5));
        cy = static_cast<int>(floor(fy + 0.5));
    }
    int counts[2] = {0, 0};
    for (int y = cy - 3; y <= cy + 3; ++y) {
        for (int x = cx - 3; x <= cx + 3; ++x) {
            if (ValidAt(k, x, y) && Dist2(static_cast<float>(x), static_cast<float>(y), static_cast<float>(fx),
                                          static_cast<float>(fy)) <= 3.5f * 3.5f) {
                ++counts[ClassAt(k, split, x, y)];
            }
        }
    }
    const int narrow = counts[1] < counts[0] ? 1 : 0;
    // How much of the narrow side a pixel holds: 1 fully, 0 not at all (anti-aliased pixels between).
    auto share = [&](int x, int y) {
        const float t = TipPosition(split, ColourAt(k, x, y));
        return narrow == 1 ? t : 1 - t;
    };
    // The wedge points from the middle of the narrow side towards the meeting point.
    float mx = 0, my = 0, mass = 0;
    for (int y = cy - 5; y <= cy + 5; ++y) {
        for (int x = cx - 5; x <= cx + 5; ++x) {
            if (ValidAt(k, x, y) && ClassAt(k, split, x, y) == narrow &&
                Dist2(static_cast<float>(x), static_cast<float>(y), static_cast<float>(fx), static_cast<float>(fy)) <=
                    5.5f * 5.5f) {
                mx += static_cast<float>(x);
                my += static_cast<float>(y);
                mass += 1;
            }
        }
    }
    float ux = 0, uy = 0;
    if (mass > 0) {
        ux = static_cast<float>(fx) - mx / mass;
        uy = static_cast<float>(fy) - my / mass;
        const float len = sqrtf(ux * ux + uy * uy);
        if (len < 0.5f) {
            ux = uy = 0;    // crossing lines: no direction, the nearest pixel is taken
        } else {
            ux /= len;
            uy /= len;
        }
    }
    if (junction == kSharpBendOfLines) {
        ux = static_cast<float>(bendUx);
        uy = static_cast<float>(bendUy);
    }
    const float perChannel = sqrtf(split.dd / 3);
    const float faint = std::max(0.08f, 4 * sqrtf(k.noise / 1.7f) / perChannel);
    // Of the pixels near the meeting point that hold a fair part of the narrow side, the outermost
    // along the wedge's direction; the nearest to the meeting point when there is no direction.
    float best = 1e30f;
    bool found = false;
    for (int y = cy - 3; y <= cy + 3; ++y) {
        for (int x = cx - 3; x <= cx + 3; ++x) {
            if (!ValidAt(k, x, y)) {
                continue;
            }
            // The pixel under the meeting point counts with a small share: the tip of an
            // anti-aliased wedge is faint.
            const bool under = x == cx && y == cy;
            if (share(x, y) < (under ? faint : 0.25f)) {
                continue;
            }
            const float qx = static_cast<float>(x) - static_cast<float>(fx);
            const float qy = static_cast<float>(y) - static_cast<float>(fy);
            const float d2 = qx * qx + qy * qy;
            const float along = qx * ux + qy * uy;
            float e = (ux == 0 && uy == 0) ? d2 : -along + 0.1f * d2;
            // Farther out, only straight ahead of the wedge: its tip where the fit fell short.
            bool ahead = (ux != 0 || uy != 0) && d2 <= 4.0f * 4.0f && along * along >= 0.5f * d2 && along > 0;
            if (ahead) {
                // Joined to the wedge: the pixel a step back towards the meeting point holds ink too.
                int bx = x, by = y;
                for (int back = 0; back < 3 && ahead; ++back) {
                    bx = static_cast<int>(floorf(static_cast<float>(bx) - ux + 0.5f));
                    by = static_cast<int>(floorf(static_cast<float>(by) - uy + 0.5f));
                    if (Dist2(static_cast<float>(bx), static_cast<float>(by), static_cast<float>(fx), static_cast<float>(fy)) <= 2.0f * 2.0f) {
                        break;
                    }
                    ahead = ValidAt(k, bx, by) && share(bx, by) >= 0.25f;
                }
            }
            if (ahead) {
                e = -along + 0.05f * (d2 - along * along);
            } else if (d2 > 2.0f * 2.0f) {
                e += 1000 + d2;
            }
            e += Dist2(static_cast<float>(x), static_cast<float>(y), static_cast<float>(rx), static_cast<float>(ry)) *
                 1e-4f;
            if (e < best) {
                best = e;
                outX = x;
                outY = y;
                found = true;
            }
        }
    }
    if (junction == kSharpBendOfLines) {
        return found;
    }
    // A filled wedge: its edges' meeting point, and of the wedge's pixels the nearest to it.
    const CSplit means = MeansNear(k, cx, cy, kTipRing);
    double tipX = 0, tipY = 0;
    int wedge = 0;
    if (means.dd > 0 && WedgeTip(k, means, fx, fy, tipX, tipY, wedge)) {
        const int tx = static_cast<int>(floor(tipX + 0.5)), ty = static_cast<int>(floor(tipY + 0.5));
        float nearest = 1e30f;
        int bx = 0, by = 0;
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
                    bx = x;
                    by = y;
                }
            }
        }
        if (nearest < 1e30f && (!found || std::max(abs(bx - outX), abs(by - outY)) > 1)) {
            outX = bx;
            outY = by;
            found = true;
        }
    }
    return found;
}

// The edge pixel for a strong gradient pixel (ex, ey): the line's own pixel when the edge is a line
// one or two pixels wide, else of the two pixels beside the edge the one on the release side.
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

struct CCandidate {
    float key;
    int x;
    int y;
    bool turn;    // a corner pixel of its own: a crisp turn of a drawing
};

} // namespace

void ResizeSnapImage(CSnapImage& image, int width, int height)
{
    image.width = width > 0 ? width : 0;
    image.height = height > 0 ? height : 0;
    const size_t n = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    image.pixels.assign(n, 0);
    image.ignore.assign(n, 0);
}

CSnapResult FindSnapPoint(const CSnapImage& image, int rx, int ry, int radius)
{
    CSnapResult none = {kSnapNone, rx, ry};
    if (image.width < 5 || image.height < 5 || radius < 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
        return none;
    }
    CWork k;
    Prepare(k, image);
    const float r2 = static_cast<float>(radius * radius);
    const float reach2 = Sq(static_cast<float>(radius) + 4.0f);

    // Corners: local maxima of the smaller eigenvalue, strongest first.
    const float cornerMin = std::max(std::max(kCornerNoise * k.noise, kFloor), kCornerTexture * k.texture);
    std::vector<CCandidate> corners;
    for (int y = 1; y + 1 < k.h; ++y) {
        for (int x = 1; x + 1 < k.w; ++x) {
            if (Dist2(static_cast<float>(x), static_cast<float>(y), static_cast<float>(rx), static_cast<float>(ry)) >
                reach2) {
                continue;
            }
            const size_t i = static_cast<size_t>(y * k.w + x);
            float small, large;
            Eigen(k.sxx[i], k.syy[i], k.sxy[i], small, large);
            if (small < cornerMin || small < kCornerRatio * large || small < kCornerContrast * LocalContrast(k, x, y)) {
                continue;
            }
            bool peak = true;
            for (int dy = -1; dy <= 1 && peak; ++dy) {
                for (int dx = -1; dx <= 1 && peak; ++dx) {
                    if (dx == 0 && dy == 0) {
                        continue;
                    }
                    const float other = MinEigenAt(k, static_cast<size_t>((y + dy) * k.w + x + dx));
                    // Plateaus: the first pixel in scan order wins.
                    peak = (dy < 0 || (dy == 0 && dx < 0)) ? other < small : other <= small;
                }
            }
            if (peak) {
                corners.push_back({-small, x, y, false});
            }
        }
    }
    // In a drawing every pixel near the release where the drawing turns a right angle along the grid
    // is a corner as well: thin borders of several tones side by side shift the response's peaks.
    if (k.drawn) {
        for (int y = std::max(0, ry - radius); y <= std::min(k.h - 1, ry + radius); ++y) {
            for (int x = std::max(0, rx - radius); x <= std::min(k.w - 1, rx + radius); ++x) {
                if (Dist2(static_cast<float>(x), static_cast<float>(y), static_cast<float>(rx),
                          static_cast<float>(ry)) <= r2 &&
                    CrispTurnAt(k, x, y)) {
                    corners.push_back({-MinEigenAt(k, static_cast<size_t>(y * k.w + x)), x, y, true});
                }
            }
        }
    }
    std::sort(corners.begin(), corners.end(), [](const CCandidate& p, const CCandidate& q) {
        return p.key < q.key || (p.key == q.key && (p.y < q.y || (p.y == q.y && p.x < q.x)));
    });
    // Of the corners, the nearest to the release, strongest first where two are as near; a weaker
    // corner on a stroke of a stronger one (a step or bend of its arm) is none of its own.
    std::vector<CCandidate> found;
    for (const CCandidate& c : corners) {
        // In a drawing only: on a photographed surface the ring meets the texture, not two arms.
        if (k.texture == 0 && StraightThrough(k, c.x, c.y, kStraightRing)) {
            continue;
        }
        int x = c.x, y = c.y;
        bool exact = c.turn;
        if (!exact) {
            exact = k.drawn && CrispCorner(k, c.x, c.y, x, y) &&
                    Dist2(static_cast<float>(x), static_cast<float>(y), static_cast<float>(rx),
                          static_cast<float>(ry)) <= r2;
            if (!exact && !CornerPixel(k, c.x, c.y, rx, ry, x, y)) {
                continue;
            }
        }
        if (Dist2(static_cast<float>(x), static_cast<float>(y), static_cast<float>(rx), static_cast<float>(ry)) > r2) {
            continue;
        }
        bool onStroke = false;
        for (size_t i = 0; i < found.size() && !exact && !onStroke; ++i) {
            onStroke = OnOneStroke(k, found[i].x, found[i].y, x, y);
        }
        if (!onStroke) {
            found.push_back({c.key, x, y, exact});
        }
    }
    if (!found.empty()) {
        size_t best = 0;
        float bestD2 = 1e30f;
        for (size_t i = 0; i < found.size(); ++i) {
            const float d2 = Dist2(static_cast<float>(found[i].x), static_cast<float>(found[i].y),
                                   static_cast<float>(rx), static_cast<float>(ry));
            if (d2 < bestD2) {
                best = i;
                bestD2 = d2;
            }
        }
        CSnapResult result = {kSnapCorner, found[best].x, found[best].y};
        return result;
    }

    // Edges: strong, straight gradient pixels, nearest first.
    const float edgeMin = std::max(std::max(kEdgeNoise * k.noise, kFloor), kEdgeTexture * k.texture);
    std::vector<CCandidate> edges;
    for (int y = 1; y + 1 < k.h; ++y) {
        for (int x = 1; x + 1 < k.w; ++x) {
            const float d2 =
                Dist2(static_cast<float>(x), static_cast<float>(y), static_cast<float>(rx), static_cast<float>(ry));
            if (d2 > reach2) {
                continue;
            }
            const size_t i = static_cast<size_t>(y * k.w + x);
            if (!k.gradOk[i] || k.jxx[i] + k.jyy[i] < edgeMin ||
                k.jxx[i] + k.jyy[i] < kEdgeContrast * LocalContrast(k, x, y)) {
                continue;
            }
            float small, large;
            Eigen(k.sxx[i], k.syy[i], k.sxy[i], small, large);
            if (large <= 0 || (large - small) < kEdgeCoherence * (large + small)) {
                continue;
            }
            edges.push_back({d2, x, y, false});
        }
    }
    std::sort(edges.begin(), edges.end(), [](const CCandidate& p, const CCandidate& q) {
        return p.key < q.key || (p.key == q.key && (p.y < q.y || (p.y == q.y && p.x < q.x)));
    });
    CSnapResult best = none;
    float bestD2 = 1e30f;
    for (const CCandidate& c : edges) {
        if (c.key > bestD2 + 8) {
            break;
        }
        int x = 0, y = 0;
        if (!EdgePixel(k, c.x, c.y, rx, ry, x, y)) {
            continue;
        }
        const float d2 =
            Dist2(static_cast<float>(x), static_cast<float>(y), static_cast<float>(rx), static_cast<float>(ry));
        if (d2 <= r2 && d2 < bestD2) {
            bestD2 = d2;
            best.kind = kSnapEdge;
            best.x = x;
            best.y = y;
        }
    }
    return best;
}
