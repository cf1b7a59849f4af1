#include "core/snap_crisp.h"
#include <math.h>
#include <algorithm>

namespace snap {

namespace {

// Why each constant has its value, and what pins it (core/snap_work.h says how to read it).
// Screenshots give 87.9 / 96.4 %, their faint corners (light lines beside dark borders) 82.9 /
// 95.5 %.

// A crisp right-angled turn: arms of at least this many pixels. At 2
// SnapJunction.FilledAndOutlinedTriangleCornersAtEveryZoom fails and screenshots give 83.3 / 61.5 %;
// from 3 to 7 nothing moves; at 9 screenshots 85.3 / 88.2 %.
const int kCrispArm = 4;
// A filled corner has this many pixels square of its colour; lines up to 5 wide have not. At 3
// SnapJunction.CrossingsAndJunctionsOfLinesGiveWhereTheirCentresMeetAtEveryZoom fails; at 7
// screenshots 85.3 / 88.2 % (faint 82.1 / 75.9 %).
const int kCrispArea = 6;
// A filled corner's outside holds no pixel of its colour this near: the inside of a bend of lines
// up to 6 wide does. At 4 SnapJunction.CrossingsAndJunctionsOfLinesGiveWhereTheirCentresMeetAtEveryZoom
// fails; at 10 screenshots 86.0 / 89.6 %.
const int kCrispOutside = 7;
// How far from the response peak the turn pixel may lie: nested borders a pixel apart shift the
// peak by one or two. At 1 screenshots 85.1 % beside (faint 78.3 %); at 3 screenshots 89.1 % beside,
// nothing else moving.
const int kCrispNear = 2;
// Levels by which a turn differs from what is beside it, in one channel at least: more than the
// steps of a gradient or of JPEG's noise around a drawn line. From 1 to 10 nothing moves; at 16
// screenshots 87.8 / 95.9 %.
const float kCrispStep = 8.0f;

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

} // namespace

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

} // namespace snap
