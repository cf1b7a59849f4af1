/*
 * Turns a captured picture into the per-pixel measurements used to find corners, and splits small
 * neighbourhoods into two colour areas. Prepare must run first: it fills the CWork that the other
 * functions only read, from colours and validity through gradients to windowed tensors. MinEigenAt
 * then reads a corner response from those tensors, while LocalContrast gives the colour range
 * around a point. SplitNear picks two extreme colours, MeansNear refines them into area means, and
 * InkAt and InkBetween measure pixels or points between them against such a split.
 */
#include "core/snap_work.h"
#include <math.h>
#include <algorithm>
#include "core/snap_texture.h"

namespace snap {

namespace {

// The binomial window (sum 16 per axis) over which the gradient tensor is summed: smooth, so that
// a response peaks where the arms meet. As {0, 4, 8, 4, 0} SnapCorner.RotatedSquaresAndTriangles,
// SnapCorner.LinesCrossingAndBendingOnTheLinesOwnPixel and both SnapPhoto tests fail
// (photographed 87.7 / 85.7 %); as a box {3, 3, 4, 3, 3} SnapNothing.FlatNoisyAndShadedAreas and
// SnapPhoto.CornersOfPhotographsFromEveryDirection (photographed 76.1 %).
const int kWindow[5] = {1, 4, 6, 4, 1};

} // namespace

void Eigen(float xx, float yy, float xy, float& small, float& large)
{
    // Half the trace plus and minus the root. A straight edge with xx = 4, yy = 0, xy = 0 gives
    // mean 2 and d 2, so small is 0 and large 4; gradients of equal strength in both directions, 4
    // and 4, give 4 twice. Only the second case has a large small value, which is why it marks
    // corners. Rounding can leave small slightly below 0.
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

void Prepare(CWork& k, const CSnapImage& image)
{
    k.w = image.width;
    k.h = image.height;
    const size_t n = static_cast<size_t>(k.w) * static_cast<size_t>(k.h);
    k.col.assign(3 * n, 0.0f);
    k.valid.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        // A pixel array shorter than w * h is read as black past its end, and where the ignore
        // mask has no entry the pixel counts as valid.
        const uint32_t p = i < image.pixels.size() ? image.pixels[i] : 0;
        k.col[3 * i + 0] = static_cast<float>((p >> 16) & 0xff);
        k.col[3 * i + 1] = static_cast<float>((p >> 8) & 0xff);
        k.col[3 * i + 2] = static_cast<float>(p & 0xff);
        k.valid[i] = (i < image.ignore.size() && image.ignore[i]) ? 0 : 1;
    }

    // Gradients (Sobel, divided by 8: a step of height c gives c / 2 on both of its sides) only
    // where the whole 3 x 3 neighbourhood belongs to the picture.
    k.gradOk.assign(n, 0);
    // These stay 0 wherever gradOk is 0, so the windowed sums below can read every pixel inside
    // the picture without testing it.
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
                // The difference from the mean of the four neighbours is 0 on a flat area and on
                // an even slope, so plain shading does not count as noise. One pixel standing 8
                // above its neighbours in a single channel gives 64.
                e += Sq(v(0, 0) - (v(1, 0) + v(-1, 0) + v(0, 1) + v(0, -1)) / 4);
            }
            k.jxx[i] = xx;
            k.jyy[i] = yy;
            k.jxy[i] = xy;
            residuals.push_back(e);
        }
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
                    // Neighbours beyond the border are left out and the weights are not scaled up
                    // to make up for them, so responses fall off towards the edge of the picture.
                    if (!Inside(k, x + dx, y + dy)) {
                        continue;
                    }
                    const size_t j = static_cast<size_t>((y + dy) * k.w + x + dx);
                    // The weights of each axis sum to 16, hence 256 for both: a tensor that is the
                    // same over the whole window comes out unchanged.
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
            // An ignored pixel still receives windowed sums from its neighbours, but its trace is
            // kept out of the statistics. So traces has one entry per valid pixel, and residuals
            // one per pixel with a gradient; the two lists do not run in parallel.
            if (k.valid[i]) {
                traces.push_back(xx + yy);
            }
        }
    }
    // Has to come last, as it is handed the finished tensors and both lists. Prepare itself sets
    // none of texture, surface, noise and drawn.
    MeasureSurface(k, image, residuals, traces);
}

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
        // With no valid pixel in the square, lo is still 255 and hi still 0; the test turns that
        // into a contrast of 0 instead of the largest possible one. Otherwise a range of 30 in all
        // three channels gives 2700.
        if (hi[i] > lo[i]) {
            contrast += Sq(hi[i] - lo[i]);
        }
    }
    return contrast;
}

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
    // Points into k.col, so the colours must not be resized while the passes run.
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
                // Starting from -1, the first valid pixel is taken even at distance 0, so found is
                // never null here. On a flat area both passes find the same colour, dd becomes 0
                // and Position answers 0 for every pixel.
                if (e > best) {
                    best = e;
                    found = c;
                }
            }
        }
        if (pass == 0) {
            far1 = found;
        } else {
            // The colour farthest from the mean becomes position 0, and that is often the rarer
            // one. Eight greys of 10 and one of 100 have the mean 20, so a is 100 and d is -90 per
            // channel. Which area is 0 therefore depends on the neighbourhood, and a class number
            // means nothing without its split.
            for (int i = 0; i < 3; ++i) {
                s.a[i] = far1[i];
                s.d[i] = found[i] - far1[i];
            }
        }
    }
    s.dd = Sq(s.d[0]) + Sq(s.d[1]) + Sq(s.d[2]);
    return s;
}

CSplit MeansNear(const CWork& k, int cx, int cy, int reach)
{
    CSplit s = SplitNear(k, cx, cy, reach);
    // Greys 0, 30, 30, 200, 200 start with 200 and 0 as the extremes, halfway at 100. The first
    // pass moves the ends to the means 200 and 20, and so the halfway level to 110; the second
    // sorts the pixels again by that level.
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
        // An empty side has no mean, so the split reached so far is kept.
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

float InkAt(const CWork& k, const CSplit& s, int ink, int x, int y)
{
    if (!ValidAt(k, x, y)) {
        return -1;
    }
    // Ringing can push a pixel beyond either colour; clamping counts it as wholly one area and
    // keeps -1 free to mean unknown. With ink 0, a position of 0.25 gives 0.75.
    const float t = std::max(0.0f, std::min(1.0f, Position(s, ColourAt(k, x, y))));
    return ink == 1 ? t : 1 - t;
}

float InkBetween(const CWork& k, const CSplit& s, int ink, double x, double y)
{
    // floor rather than a plain cast, which would round -0.5 up to 0 and take a point outside the
    // picture for one inside.
    const int x0 = static_cast<int>(floor(x)), y0 = static_cast<int>(floor(y));
    const float ax = static_cast<float>(x - x0), ay = static_cast<float>(y - y0);
    const float a = InkAt(k, s, ink, x0, y0), b = InkAt(k, s, ink, x0 + 1, y0);
    const float c = InkAt(k, s, ink, x0, y0 + 1), d = InkAt(k, s, ink, x0 + 1, y0 + 1);
    // One unknown neighbour makes the point unknown, even where its weight is 0: on the last
    // column exactly, x0 + 1 lies outside and the result is -1.
    if (a < 0 || b < 0 || c < 0 || d < 0) {
        return -1;
    }
    return (a * (1 - ax) + b * ax) * (1 - ay) + (c * (1 - ax) + d * ax) * ay;
}

} // namespace snap
