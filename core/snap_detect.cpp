#include "core/snap_detect.h"
#include <math.h>
#include <stdlib.h>
#include <algorithm>

namespace {

// Thresholds, as fractions of the image's squared colour range (contrast) and multiples of its
// noise energy (the median squared difference of a pixel from its four neighbours). A crisp
// right-angled corner reaches a smaller eigenvalue of 0.055 of the contrast and a crisp edge a
// gradient energy of 0.28; pure noise reaches 0.03 of its own contrast but only 0.4 of its noise
// energy, so the noise factors keep it out.
const float kCornerContrast = 0.006f;
const float kCornerNoise = 4.0f;
const float kCornerRatio = 0.12f;     // smaller to larger eigenvalue: straight edges and stairs stay below
const float kEdgeContrast = 0.03f;
const float kEdgeNoise = 8.0f;
const float kEdgeCoherence = 0.6f;
const float kFloor = 12.0f;           // energy of a step of about 4 grey levels: never a feature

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
    float contrast;                // squared colour range
    float noise;                   // median squared residual against the four neighbours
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
    float lo[3] = {255, 255, 255};
    float hi[3] = {0, 0, 0};
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = i < image.pixels.size() ? image.pixels[i] : 0;
        k.col[3 * i + 0] = static_cast<float>((p >> 16) & 0xff);
        k.col[3 * i + 1] = static_cast<float>((p >> 8) & 0xff);
        k.col[3 * i + 2] = static_cast<float>(p & 0xff);
        k.valid[i] = (i < image.ignore.size() && image.ignore[i]) ? 0 : 1;
        if (k.valid[i]) {
            for (int c = 0; c < 3; ++c) {
                lo[c] = std::min(lo[c], k.col[3 * i + c]);
                hi[c] = std::max(hi[c], k.col[3 * i + c]);
            }
        }
    }
    k.contrast = 0;
    for (int c = 0; c < 3; ++c) {
        if (hi[c] > lo[c]) {
            k.contrast += Sq(hi[c] - lo[c]);
        }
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
        }
    }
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
    const int cx = static_cast<int>(floor(fx + 0.5));
    const int cy = static_cast<int>(floor(fy + 0.5));
    const CSplit split = SplitNear(k, cx, cy, 3);
    if (split.dd <= 0) {
        return false;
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
        const float t = Position(split, ColourAt(k, x, y));
        return narrow == 1 ? t : 1 - t;
    };
    // The wedge points from the middle of the narrow side towards the meeting point.
    float mx = 0, my = 0, mass = 0;
    for (int y = cy - 3; y <= cy + 3; ++y) {
        for (int x = cx - 3; x <= cx + 3; ++x) {
            if (ValidAt(k, x, y) && ClassAt(k, split, x, y) == narrow &&
                Dist2(static_cast<float>(x), static_cast<float>(y), static_cast<float>(fx), static_cast<float>(fy)) <=
                    3.5f * 3.5f) {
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
            float e = (ux == 0 && uy == 0) ? d2 : -(qx * ux + qy * uy) + 0.1f * d2;
            if (d2 > 1.5f * 1.5f) {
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
    const float reach2 = Sq(static_cast<float>(radius) + 2.0f);

    // Corners: local maxima of the smaller eigenvalue, strongest first.
    const float cornerMin = std::max(std::max(kCornerContrast * k.contrast, kCornerNoise * k.noise), kFloor);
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
            if (small < cornerMin || small < kCornerRatio * large) {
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
                corners.push_back({-small, x, y});
            }
        }
    }
    std::sort(corners.begin(), corners.end(), [](const CCandidate& p, const CCandidate& q) {
        return p.key < q.key || (p.key == q.key && (p.y < q.y || (p.y == q.y && p.x < q.x)));
    });
    for (const CCandidate& c : corners) {
        int x = 0, y = 0;
        if (CornerPixel(k, c.x, c.y, rx, ry, x, y) &&
            Dist2(static_cast<float>(x), static_cast<float>(y), static_cast<float>(rx), static_cast<float>(ry)) <= r2) {
            CSnapResult found = {kSnapCorner, x, y};
            return found;
        }
    }

    // Edges: strong, straight gradient pixels, nearest first.
    const float edgeMin = std::max(std::max(kEdgeContrast * k.contrast, kEdgeNoise * k.noise), kFloor);
    std::vector<CCandidate> edges;
    for (int y = 1; y + 1 < k.h; ++y) {
        for (int x = 1; x + 1 < k.w; ++x) {
            const float d2 =
                Dist2(static_cast<float>(x), static_cast<float>(y), static_cast<float>(rx), static_cast<float>(ry));
            if (d2 > reach2) {
                continue;
            }
            const size_t i = static_cast<size_t>(y * k.w + x);
            if (!k.gradOk[i] || k.jxx[i] + k.jyy[i] < edgeMin) {
                continue;
            }
            float small, large;
            Eigen(k.sxx[i], k.syy[i], k.sxy[i], small, large);
            if (large <= 0 || (large - small) < kEdgeCoherence * (large + small)) {
                continue;
            }
            edges.push_back({d2, x, y});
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
