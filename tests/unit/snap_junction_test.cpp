// Snapping onto crossings and junctions of lines and onto triangle corners, for the same drawing
// shown at 100 %, 150 % and 200 % (each pixel repeated, as a picture viewer zooms), released from
// eight directions 1 to 5 pixels off. The expected pixel is worked out from the drawing itself:
// for lines, where their centre lines meet (a centre between two pixels gives the lower or right
// one); for a filled shape, its own pixel farthest out along the corner's outward bisector.
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <functional>
#include <string>
#include <vector>
#include "core/snap_detect.h"
#include "support/snap_pictures.h"

namespace {

const double kPiValue = 3.141592653589793;

struct CPixel {
    int x;
    int y;
};

struct CZoom {
    int num;    // the zoom is num / den
    int den;
    const char* name;
};
const CZoom kZooms[] = {{1, 1, "100 %"}, {3, 2, "150 %"}, {2, 1, "200 %"}};

// The source pixel a zoomed pixel repeats.
int Source(int v, const CZoom& z)
{
    return v * z.den / z.num;
}

// A drawing at 100 %: ink wherever `ink` says so, on a background.
struct CDrawing {
    int side;
    std::function<bool(int, int)> ink;
};

CSnapImage Render(const CDrawing& d, const CZoom& z, uint32_t fg, uint32_t bg)
{
    const int side = d.side * z.num / z.den;
    CSnapImage image = FlatPicture(side, side, bg);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (d.ink(Source(x, z), Source(y, z))) {
                image.pixels[static_cast<size_t>(y * side + x)] = fg;
            }
        }
    }
    return image;
}

// A straight centre line a * x + b * y = c, (a, b) of unit length.
struct CCentre {
    double a;
    double b;
    double c;
};

// The centre line of a band of zoomed pixels: the middle of the band in each cross-section
// (rows for a band more upright than flat, columns else) within `reach` of (px, py), averaged.
// 2 * reach sections: a whole number of the steps that a zoom of 3 / 2 or 2 repeats.
CCentre BandCentre(const std::function<bool(int, int)>& band, const CZoom& z, int side, double a, double b, int px,
                   int py, int reach)
{
    const double len = hypot(a, b);
    a /= len;
    b /= len;
    const bool rows = fabs(a) >= fabs(b);
    double sum = 0;
    int sections = 0;
    for (int u = -reach; u < reach; ++u) {
        double across = 0;
        int count = 0;
        for (int v = -2 * reach; v <= 2 * reach; ++v) {
            const int x = rows ? px + v : px + u, y = rows ? py + u : py + v;
            if (x >= 0 && y >= 0 && x < side && y < side && band(Source(x, z), Source(y, z))) {
                across += rows ? x : y;
                ++count;
            }
        }
        if (count > 0) {
            const double m = across / count;
            sum += rows ? a * m + b * (py + u) : a * (px + u) + b * m;
            ++sections;
        }
    }
    return {a, b, sections ? sum / sections : 0};
}

int RoundHalfUp(double v)
{
    return static_cast<int>(floor(v + 0.5 + 1e-6));
}

CPixel Meet(const CCentre& p, const CCentre& q)
{
    const double det = p.a * q.b - p.b * q.a;
    const double x = (p.c * q.b - p.b * q.c) / det;
    const double y = (p.a * q.c - p.c * q.a) / det;
    CPixel r = {RoundHalfUp(x), RoundHalfUp(y)};
    return r;
}

// Releases from eight directions at 1 to 5 pixels (rounded to whole pixels).
std::vector<CPixel> Releases()
{
    std::vector<CPixel> out;
    for (int dir = 0; dir < 8; ++dir) {
        const double a = dir * kPiValue / 4;
        for (int d = 1; d <= 5; ++d) {
            CPixel p = {static_cast<int>(floor(d * cos(a) + 0.5)), static_cast<int>(floor(d * sin(a) + 0.5))};
            if (p.x == 0 && p.y == 0) {
                p.x = dir % 4 == 0 ? 0 : (cos(a) > 0 ? 1 : -1);
                p.y = dir % 4 == 2 ? 0 : (sin(a) > 0 ? 1 : -1);
            }
            out.push_back(p);
        }
    }
    return out;
}

struct CColours {
    uint32_t fg;
    uint32_t bg;
    const char* name;
};
const CColours kColours[] = {
    {Grey(0), Grey(255), "black on white"}, {Grey(255), Grey(0), "white on black"},
    {Grey(90), Grey(200), "grey on light grey"}, {Rgb(0, 90, 200), Grey(240), "blue on white"}};

// Every release around the expected pixel snaps exactly onto it as a corner, or onto the second
// pixel given where two are equally right.
void ExpectSnapsOnto(const CSnapImage& image, CPixel expected, const std::string& what, CPixel also = {-1, -1})
{
    for (const CPixel& o : Releases()) {
        const int rx = expected.x + o.x, ry = expected.y + o.y;
        const CSnapImage square = CaptureSquare(image, rx, ry);
        const CSnapResult r = FindSnapPoint(square, kSnapHalfSide, kSnapHalfSide, kSnapRadius);
        const int gx = r.x - kSnapHalfSide + rx, gy = r.y - kSnapHalfSide + ry;
        EXPECT_TRUE(r.kind == kSnapCorner &&
                    ((gx == expected.x && gy == expected.y) || (gx == also.x && gy == also.y)))
            << what << ": released at +(" << o.x << ", " << o.y << ") from (" << expected.x << ", " << expected.y
            << "), got kind " << r.kind << " at (" << gx << ", " << gy << ")";
    }
}

// A stroke of `width` pixels: columns [x0, x0 + width) over the rows [y0, y1], or the same across.
std::function<bool(int, int)> Upright(int x0, int width, int y0, int y1)
{
    return [=](int x, int y) { return x >= x0 && x < x0 + width && y >= y0 && y <= y1; };
}

std::function<bool(int, int)> Across(int y0, int width, int x0, int x1)
{
    return [=](int x, int y) { return y >= y0 && y < y0 + width && x >= x0 && x <= x1; };
}

// 45° strokes through (cx, cy): x - y in [k, k + width) or x + y in [k, k + width), |x - cx| <= reach.
std::function<bool(int, int)> Falling(int cx, int cy, int width, int reach)
{
    return [=](int x, int y) { return x - y >= cx - cy && x - y < cx - cy + width && abs(x - cx) <= reach; };
}

std::function<bool(int, int)> Rising(int cx, int cy, int width, int reach)
{
    return [=](int x, int y) { return x + y >= cx + cy && x + y < cx + cy + width && abs(x - cx) <= reach; };
}

// The pattern: strokes meeting at (cx, cy) at 100 %, and the direction (a, b) across each stroke.
struct CPattern {
    std::string name;
    std::vector<std::function<bool(int, int)>> strokes;
    std::vector<std::pair<double, double>> across;
};

std::vector<CPattern> Patterns(int cx, int cy, int w)
{
    const int n = 18;    // arm length
    std::vector<CPattern> out;
    out.push_back({"+", {Upright(cx, w, cy - n, cy + n), Across(cy, w, cx - n, cx + n)}, {{1, 0}, {0, 1}}});
    // T with its stem down, up, right and left of the bar.
    out.push_back({"T stem down", {Across(cy, w, cx - n, cx + n), Upright(cx, w, cy, cy + n)}, {{0, 1}, {1, 0}}});
    out.push_back({"T stem up", {Across(cy, w, cx - n, cx + n), Upright(cx, w, cy - n, cy + w - 1)}, {{0, 1}, {1, 0}}});
    out.push_back({"T stem right", {Upright(cx, w, cy - n, cy + n), Across(cy, w, cx, cx + n)}, {{1, 0}, {0, 1}}});
    out.push_back({"T stem left", {Upright(cx, w, cy - n, cy + n), Across(cy, w, cx - n, cx + w - 1)}, {{1, 0}, {0, 1}}});
    // L in its four turns.
    for (int q = 0; q < 4; ++q) {
        const bool left = (q & 1) != 0, up = (q & 2) != 0;
        auto upright = up ? Upright(cx, w, cy - n, cy + w - 1) : Upright(cx, w, cy, cy + n);
        auto across = left ? Across(cy, w, cx - n, cx + w - 1) : Across(cy, w, cx, cx + n);
        out.push_back({std::string("L arms ") + (up ? "up" : "down") + (left ? " left" : " right"),
                       {upright, across},
                       {{1, 0}, {0, 1}}});
    }
    out.push_back({"X", {Falling(cx, cy, w, n), Rising(cx, cy, w, n)}, {{1, -1}, {1, 1}}});
    return out;
}

} // namespace

TEST(SnapJunction, CrossingsAndJunctionsOfLinesGiveWhereTheirCentresMeetAtEveryZoom)
{
    const int cx = 23, cy = 22, side = 46;
    for (int w : {1, 2}) {
        for (const CPattern& p : Patterns(cx, cy, w)) {
            CDrawing d;
            d.side = side;
            d.ink = [&](int x, int y) {
                for (const auto& s : p.strokes) {
                    if (s(x, y)) {
                        return true;
                    }
                }
                return false;
            };
            for (const CZoom& z : kZooms) {
                const int zside = side * z.num / z.den;
                const int zx = cx * z.num / z.den, zy = cy * z.num / z.den;
                const CCentre c0 =
                    BandCentre(p.strokes[0], z, zside, p.across[0].first, p.across[0].second, zx, zy, 12);
                const CCentre c1 =
                    BandCentre(p.strokes[1], z, zside, p.across[1].first, p.across[1].second, zx, zy, 12);
                const CPixel expected = Meet(c0, c1);
                for (const CColours& c : kColours) {
                    ExpectSnapsOnto(Render(d, z, c.fg, c.bg), expected,
                                    p.name + " of " + std::to_string(w) + "-pixel lines, " + z.name + ", " + c.name);
                }
            }
        }
    }
}

TEST(SnapJunction, FilledAndOutlinedTriangleCornersAtEveryZoom)
{
    // Corners with different angles and outward directions; none along an axis or a diagonal,
    // so that the outermost pixel of a zoomed corner is one pixel.
    const std::vector<CPicturePoint> triangles[] = {
        {{12, 14}, {40, 20}, {18, 41}},
        {{30, 10}, {42, 38}, {9, 30}},
        {{8, 24}, {38, 9}, {33, 40}},
    };
    const int side = 50;
    for (const auto& t : triangles) {
        for (bool filled : {true, false}) {
            CSnapImage base = FlatPicture(side, side, Grey(255));
            if (filled) {
                FillConvex(base, t, Grey(0), false);
            } else {
                for (size_t i = 0; i < 3; ++i) {
                    DrawLine(base, t[i], t[(i + 1) % 3], Grey(0), false);
                }
            }
            const std::function<bool(int, int)> inkAt = [&](int x, int y) {
                return base.pixels[static_cast<size_t>(y * side + x)] == Grey(0);
            };
            for (const CZoom& z : kZooms) {
                CDrawing d;
                d.side = side;
                d.ink = inkAt;
                const CSnapImage image = Render(d, z, Grey(0), Grey(255));
                for (size_t i = 0; i < 3; ++i) {
                    const CPicturePoint v = t[i], p = t[(i + 2) % 3], q = t[(i + 1) % 3];
                    // The zoomed place of the corner pixel's centre.
                    const double vx = v.x * z.num / z.den + (z.num - z.den) / (2.0 * z.den);
                    const double vy = v.y * z.num / z.den + (z.num - z.den) / (2.0 * z.den);
                    CPixel expected = {0, 0};
                    // The shape's own pixel farthest out along the outward bisector; a second one
                    // as far out within a tenth of a pixel is as right.
                    const double ax = p.x - v.x, ay = p.y - v.y, bx = q.x - v.x, by = q.y - v.y;
                    const double la = hypot(ax, ay), lb = hypot(bx, by);
                    double ox = -(ax / la + bx / lb), oy = -(ay / la + by / lb);
                    const double lo = hypot(ox, oy);
                    ox /= lo;
                    oy /= lo;
                    double best = -1e9, second = -1e9;
                    CPixel also = {-1, -1};
                    for (int y = static_cast<int>(vy) - 3; y <= static_cast<int>(vy) + 3; ++y) {
                        for (int x = static_cast<int>(vx) - 3; x <= static_cast<int>(vx) + 3; ++x) {
                            if (!inkAt(Source(x, z), Source(y, z))) {
                                continue;
                            }
                            const double out = ox * x + oy * y;
                            if (out > best) {
                                second = best;
                                also = expected;
                                best = out;
                                expected.x = x;
                                expected.y = y;
                            } else if (out > second) {
                                second = out;
                                also.x = x;
                                also.y = y;
                            }
                        }
                    }
                    if (best - second > 0.1) {
                        also.x = also.y = -1;
                    }
                    char what[96];
                    snprintf(what, sizeof(what), "%s triangle corner (%.0f, %.0f), %s", filled ? "filled" : "outlined",
                             v.x, v.y, z.name);
                    ExpectSnapsOnto(image, expected, what, also);
                }
            }
        }
    }
}
