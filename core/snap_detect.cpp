#include "core/snap_detect.h"
#include <math.h>
#include <algorithm>
#include "core/snap_corner.h"
#include "core/snap_crisp.h"
#include "core/snap_edges.h"
#include "core/snap_texture.h"
#include "core/snap_work.h"

// How a release finds its feature: corner responses (local maxima of the smaller eigenvalue of the
// windowed gradient tensor) near the release, each held to the picture's level (snap_texture), to
// its shape and to its own surroundings; each gives its corner pixel (a crisp turn of a drawing,
// snap_crisp; else snap_corner, with the rules of snap_lines and snap_wedge); the nearest wins.
// With no corner, the nearest pixel of a strong straight edge (snap_edges).

using namespace snap;

namespace {

// Why each threshold has its value, and what pins it (core/snap_work.h says how to read it).
//
// Fractions of the squared colour range around the feature (its local contrast, 13 pixels square,
// so that a faint line beside a dark border counts against its own surroundings). A crisp
// right-angled corner reaches a smaller eigenvalue of 0.055 of the contrast and a crisp edge a
// gradient energy of 0.28; pure noise reaches 0.03 of its own contrast.
// Corners: at 0.0045 SnapNothing.FlatNoisyAndShadedAreas fails, at 0.0075
// SnapPhoto.ABlurredCornerLandsWhereItsEdgesMeet.
const float kCornerContrast = 0.006f;
// Edges: at 0.0375 SnapEdge.OnTheLinesOwnPixelFromEitherSide fails, at 0.015
// SnapNothing.FlatNoisyAndShadedAreas.
const float kEdgeContrast = 0.03f;
// The smaller eigenvalue over the larger at least this: straight edges and stairs stay below. At
// 0.15 SnapCorner.RotatedSquaresAndTriangles, SnapCorner.LinesCrossingAndBendingOnTheLinesOwnPixel
// and SnapPhoto.ABlurredCornerLandsWhereItsEdgesMeet fail (photographed 87.9 %), at 0.06
// SnapEdge.NearestPixelOfAStraightEdgeOnTheReleaseSide.
const float kCornerRatio = 0.12f;
// An edge pixel's gradients this coherent (difference over sum of the eigenvalues) at least: one
// straight edge. At 0.45 SnapRadius.APointOutsideTheRadiusIsNeverChosen fails, at 0.75
// photographed 88.4 / 88.3 %.
const float kEdgeCoherence = 0.6f;
// Corners farther apart than this are never one stroke's: the steps and bends on the arms of a
// zoomed "X" or outlined triangle lie up to 12 pixels from its corner. At 9
// SnapJunction.FilledAndOutlinedTriangleCornersAtEveryZoom fails; from 15 to 40 nothing moves.
const float kStrokeReach = 12.0f;
// Corner responses are looked for this far beyond the radius: the corner pixel a response gives
// lies up to 3 pixels from it (the meeting-point fit moves up to kFitMove) and a rounding more, so
// a response outside the radius may give a pixel inside it. At 2 or 3
// SnapJunction.CrossingsAndJunctionsOfLinesGiveWhereTheirCentresMeetAtEveryZoom fails (a zoomed
// crossing's response peaks lie off its meeting pixel); at 6 scaled 90.5 % instead of 90.9 %.
const float kCornerReach = 4.0f;
// Edge candidates, nearest first by the squared distance of their gradient pixel, are tried until
// one lies this many squared pixels farther than the nearest edge pixel found: an edge pixel lies
// one or two steps across the edge from its gradient pixel (two diagonal steps: 8 squared pixels),
// so a candidate farther out seldom gives a nearer one. Trying them all gives compressed 93.1 %
// and scaled 90.8 % instead of 93.2 and 90.9 %; stopping at the first (0) loses masked releases
// on screenshots (4.9 instead of 5.8 %); 4 moves nothing.
const float kEdgeSlack = 8.0f;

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
    const float reach2 = Sq(static_cast<float>(radius) + kCornerReach);

    // Corners: local maxima of the smaller eigenvalue, strongest first.
    const float cornerMin = CornerLevel(k);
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
        if (!k.surface && StraightThrough(k, c.x, c.y)) {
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
    const float edgeMin = EdgeLevel(k);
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
        if (c.key > bestD2 + kEdgeSlack) {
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
