/*
 * Draws test pictures whose content depends on the arguments alone. Pixel centres lie on whole
 * coordinates, so pixel x reaches from x - 0.5 to x + 0.5. Shapes work out how much of each pixel
 * they cover and pass that share to Put, which clips and mixes. The two shades overwrite the whole
 * picture, so they belong before any shapes, while noise changes what is already there.
 * CaptureSquare finally cuts out the part a detector would be given.
 */
#include "support/snap_pictures.h"
#include <math.h>
#include <algorithm>

namespace {

const double kPiValue = 3.141592653589793;

int Channel(uint32_t p, int shift)
{
    return static_cast<int>((p >> shift) & 0xff);
}

uint32_t Mix(uint32_t under, uint32_t over, double share)
{
    auto mix = [&](int shift) {
        const double v = Channel(under, shift) * (1 - share) + Channel(over, shift) * share;
        // Rounds to the nearest level: black under white at a share of 0.5 gives 127.5, which
        // becomes 128.
        return static_cast<uint32_t>(std::max(0, std::min(255, static_cast<int>(floor(v + 0.5)))));
    };
    return (mix(16) << 16) | (mix(8) << 8) | mix(0);
}

// Whether (x, y) lies inside or on the convex polygon (either orientation).
bool InConvex(const std::vector<CPicturePoint>& p, double x, double y)
{
    bool neg = false, pos = false;
    for (size_t i = 0; i < p.size(); ++i) {
        const CPicturePoint& a = p[i];
        const CPicturePoint& b = p[(i + 1) % p.size()];
        const double len = hypot(b.x - a.x, b.y - a.y);
        // Divided by the edge's length, this is the signed distance of the point from the edge's
        // line. In the square (0,0), (4,0), (4,4), (0,4) the point (5,2) gets 2 from the first
        // edge and -1 from the second: mixed signs, so it lies outside. The small tolerance counts
        // points on an edge as inside, and a zero-length edge gives 0 and has no say.
        const double cross = ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) / (len > 0 ? len : 1);
        if (cross < -1e-9) {
            neg = true;
        }
        if (cross > 1e-9) {
            pos = true;
        }
    }
    return !(neg && pos);
}

double SegmentDistance(CPicturePoint a, CPicturePoint b, double x, double y)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
    // Holds the nearest point between the two ends. From (0,0) to (4,0), the point (6,0) gives t =
    // 1.5, cut to 1, and so a distance of 2 from the end. A segment of no length measures from a.
    t = std::max(0.0, std::min(1.0, t));
    return hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

void Put(CSnapImage& image, int x, int y, uint32_t colour, double share)
{
    // Shapes may reach beyond the picture, and what falls outside is dropped here. A share of 0
    // leaves the pixel alone, and a full share below stores the exact colour without mixing.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height || share <= 0) {
        return;
    }
    uint32_t& p = image.pixels[static_cast<size_t>(y * image.width + x)];
    p = share >= 1 ? colour : Mix(p, colour, share);
}

const int kSub = 8;    // samples per pixel side for the shares

} // namespace

uint32_t Grey(int level)
{
    const uint32_t v = static_cast<uint32_t>(std::max(0, std::min(255, level)));
    return (v << 16) | (v << 8) | v;
}

uint32_t Rgb(int r, int g, int b)
{
    // Unlike Grey this does not clamp: each value must be 0 to 255, or it would spill into the
    // other channels.
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

CSnapImage FlatPicture(int width, int height, uint32_t colour)
{
    CSnapImage image;
    ResizeSnapImage(image, width, height);
    std::fill(image.pixels.begin(), image.pixels.end(), colour);
    return image;
}

void FillConvex(CSnapImage& image, const std::vector<CPicturePoint>& points, uint32_t colour, bool antialiased)
{
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (!antialiased) {
                if (InConvex(points, x, y)) {
                    Put(image, x, y, colour, 1);
                }
                continue;
            }
            int inside = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    // The samples sit at the middles of an 8 by 8 grid over the pixel: for x = 10
                    // they run from 9.5625 to 10.4375. A polygon whose straight left side is at 10
                    // takes 4 of the 8 columns, 32 of 64 samples, a share of 0.5.
                    inside += InConvex(points, x - 0.5 + (sx + 0.5) / kSub, y - 0.5 + (sy + 0.5) / kSub) ? 1 : 0;
                }
            }
            Put(image, x, y, colour, static_cast<double>(inside) / (kSub * kSub));
        }
    }
}

void DrawLine(CSnapImage& image, CPicturePoint a, CPicturePoint b, uint32_t colour, bool antialiased)
{
    if (!antialiased) {
        const double dx = b.x - a.x, dy = b.y - a.y;
        // One step per pixel of the longer axis leaves no gaps. From (0,0) to (4,2) there are 4
        // steps, and y runs 0, 0.5, 1, 1.5, 2, rounded to 0, 1, 1, 2, 2. Equal ends give 0 steps
        // and a single pixel.
        const int steps = static_cast<int>(ceil(std::max(fabs(dx), fabs(dy))));
        for (int i = 0; i <= steps; ++i) {
            const double t = steps > 0 ? static_cast<double>(i) / steps : 0;
            Put(image, static_cast<int>(floor(a.x + t * dx + 0.5)), static_cast<int>(floor(a.y + t * dy + 0.5)),
                colour, 1);
        }
        return;
    }
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    // Half a pixel to either side makes the line one pixel wide. As this is the
                    // distance from the segment, the ends are round and reach half a pixel beyond
                    // a and b.
                    inside += SegmentDistance(a, b, x - 0.5 + (sx + 0.5) / kSub, y - 0.5 + (sy + 0.5) / kSub) <= 0.5
                                  ? 1
                                  : 0;
                }
            }
            Put(image, x, y, colour, static_cast<double>(inside) / (kSub * kSub));
        }
    }
}

void AddNoise(CSnapImage& image, int amplitude, uint32_t seed)
{
    uint32_t state = seed ? seed : 1;
    for (uint32_t& p : image.pixels) {
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The same seed
        // therefore repeats the same noise, and seed 0 gives the same as 1.
        state = state * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat after short periods, so they are shifted out.
        // With amplitude 3 the remainder of 7 is 0 to 6, which becomes -3 to 3; amplitude 0
        // changes nothing.
        const int n = static_cast<int>((state >> 8) % static_cast<uint32_t>(2 * amplitude + 1)) - amplitude;
        auto add = [&](int shift) {
            return static_cast<uint32_t>(std::max(0, std::min(255, Channel(p, shift) + n)));
        };
        p = (add(16) << 16) | (add(8) << 8) | add(0);
    }
}

void LinearShade(CSnapImage& image, double dx, double dy, int from, int to)
{
    const double len = hypot(dx, dy);
    const double ux = dx / len, uy = dy / len;
    double lo = 1e30, hi = -1e30;
    // Visits just the four corners, where a linear shade has its extremes. The steps are height -
    // 1 and width - 1, so the picture must be at least 2 pixels each way; the direction must not
    // be (0, 0) either.
    for (int y = 0; y < image.height; y += image.height - 1) {
        for (int x = 0; x < image.width; x += image.width - 1) {
            lo = std::min(lo, x * ux + y * uy);
            hi = std::max(hi, x * ux + y * uy);
        }
    }
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Runs from 0 at the corner furthest back along the direction to 1 at the one furthest
            // ahead. For (1, 0), a width of 101 and greys 50 to 150, x = 25 gives 0.25 and grey
            // 75.
            const double t = (x * ux + y * uy - lo) / (hi - lo);
            image.pixels[static_cast<size_t>(y * image.width + x)] =
                Grey(static_cast<int>(floor(from + (to - from) * t + 0.5)));
        }
    }
}

void RadialShade(CSnapImage& image, double cx, double cy, double radius, int centre, int rim)
{
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Cut at 1, so everything beyond the radius keeps the rim's grey. With centre 200, rim
            // 100 and radius 10, a distance of 5 gives 150. The radius must be above 0.
            const double t = std::min(1.0, hypot(x - cx, y - cy) / radius);
            image.pixels[static_cast<size_t>(y * image.width + x)] =
                Grey(static_cast<int>(floor(centre + (rim - centre) * t + 0.5)));
        }
    }
}

std::vector<CPicturePoint> RotatedAround(const std::vector<CPicturePoint>& points, size_t corner, double degrees)
{
    const double a = degrees * kPiValue / 180;
    const double c = cos(a), s = sin(a);
    const CPicturePoint o = points[corner];
    std::vector<CPicturePoint> out;
    for (const CPicturePoint& p : points) {
        const double dx = p.x - o.x, dy = p.y - o.y;
        // As y grows downwards, positive angles turn clockwise on the screen: at 90 degrees a
        // point 1 to the right of the corner ends up 1 below it. The corner itself has offsets of
        // 0 and so does not move.
        out.push_back({o.x + c * dx - s * dy, o.y + s * dx + c * dy});
    }
    return out;
}

CSnapImage CaptureSquare(const CSnapImage& picture, int cx, int cy)
{
    CSnapImage out;
    ResizeSnapImage(out, kSnapSide, kSnapSide);
    for (int y = 0; y < kSnapSide; ++y) {
        for (int x = 0; x < kSnapSide; ++x) {
            // Puts (cx, cy) at column and row kSnapHalfSide of the square. Places off the picture
            // are only marked as ignored, and no colour is written for them.
            const int sx = cx - kSnapHalfSide + x, sy = cy - kSnapHalfSide + y;
            const size_t i = static_cast<size_t>(y * kSnapSide + x);
            if (sx < 0 || sy < 0 || sx >= picture.width || sy >= picture.height) {
                out.ignore[i] = 1;
            } else {
                out.pixels[i] = picture.pixels[static_cast<size_t>(sy * picture.width + sx)];
            }
        }
    }
    return out;
}
