#include "core/snap_corner.h"
#include <math.h>
#include <stdlib.h>
#include <algorithm>
#include "core/snap_lines.h"
#include "core/snap_wedge.h"

namespace snap {

namespace {

// Why each constant has its value, and what pins it (core/snap_work.h says how to read it).

// The half side of the window of the meeting-point fit: the edges' gradients around a corner.
// At 2 SnapJunction.FilledAndOutlinedTriangleCornersAtEveryZoom and
// SnapPhoto.CornersOfPhotographsFromEveryDirection fail (photographed 80.2 / 81.6 %); at 4 scaled
// 88.2 / 89.4 %.
const int kFit = 3;
// How far the fit may move from the response peak. At 2
// SnapJunction.FilledAndOutlinedTriangleCornersAtEveryZoom and
// SnapPhoto.ABlurredCornerLandsWhereItsEdgesMeet fail (compressed 87.4 / 88.4 %); at 4
// SnapPhoto.CornersOfPhotographsFromEveryDirection (photographed 85.6 / 87.2 %).
const double kFitMove = 3;

} // namespace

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
    if (k.surface) {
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
    int bx = 0, by = 0;
    if (BlurredTipPixel(k, cx, cy, fx, fy, bx, by) && (!found || std::max(abs(bx - outX), abs(by - outY)) > 1)) {
        outX = bx;
        outY = by;
        found = true;
    }
    return found;
}

} // namespace snap
