/*
 * Chooses a window rectangle with spare room around a shape's box and tells later whether it can
 * stay. PlaceOutline widens the box within the screen, then trims the result so that it covers no
 * work area whole. PlaceServes checks a new box against the stored place, which fails once the
 * shape has left it or become much smaller.
 */
#include "core/outline_place.h"
#include <algorithm>

namespace {

long long Area(const COutlineBox& b)
{
    // Without the empty test, a box negative in both width and height would give a positive area.
    return BoxEmpty(b) ? 0 : static_cast<long long>(b.right - b.left) * (b.bottom - b.top);
}

COutlineBox WithRoom(const COutlineBox& box, const COutlineBox& screen)
{
    COutlineBox r;
    r.left = std::max(box.left - kOutlineRoom, screen.left);
    r.top = std::max(box.top - kOutlineRoom, screen.top);
    r.right = std::min(box.right + kOutlineRoom, screen.right);
    r.bottom = std::min(box.bottom + kOutlineRoom, screen.bottom);
    return r;
}

bool Holds(const COutlineBox& outer, const COutlineBox& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

} // namespace

bool BoxEmpty(const COutlineBox& box)
{
    return box.right <= box.left || box.bottom <= box.top;
}

COutlineBox BoxUnion(const COutlineBox& a, const COutlineBox& b)
{
    // Taking the minimum with an all-zero box would stretch the union to the origin.
    if (BoxEmpty(a)) {
        return b;
    }
    if (BoxEmpty(b)) {
        return a;
    }
    COutlineBox u;
    u.left = std::min(a.left, b.left);
    u.top = std::min(a.top, b.top);
    u.right = std::max(a.right, b.right);
    u.bottom = std::max(a.bottom, b.bottom);
    return u;
}

COutlineBox PixelBox(const std::vector<COutlinePixel>& pixels, const COutlineBox& clip)
{
    COutlineBox box = {0, 0, 0, 0};
    bool first = true;
    for (const COutlinePixel& p : pixels) {
        if (p.x < clip.left || p.x >= clip.right || p.y < clip.top || p.y >= clip.bottom) {
            continue;
        }
        if (first) {
            box.left = p.x;
            box.top = p.y;
            box.right = p.x + 1;
            box.bottom = p.y + 1;
            first = false;
            continue;
        }
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x + 1);
        box.bottom = std::max(box.bottom, p.y + 1);
    }
    return box;
}

void PlaceOutline(const COutlineBox& box, const COutlineBox& screen, const COutlineBox* works,
                  int workCount, COutlinePlace* place)
{
    place->reach = WithRoom(box, screen);
    COutlineBox w = place->reach;
    place->cut = false;
    for (int i = 0; i < workCount; ++i) {
        const COutlineBox& work = works[i];
        // w is the rectangle as trimmed so far, so a work area already broken by an earlier trim
        // costs nothing more.
        if (BoxEmpty(work) || !Holds(w, work)) {
            continue;
        }
        // The shape ends above the area's last row, so giving up that row loses nothing:
        // box.bottom 1040 and work.bottom 1080 make w.bottom 1079.
        if (box.bottom < work.bottom) {
            w.bottom = work.bottom - 1;
        } else if (box.top > work.top) {
            w.top = work.top + 1;
        } else if (box.right < work.right) {
            w.right = work.right - 1;
        } else if (box.left > work.left) {
            w.left = work.left + 1;
        } else {
            w.bottom = work.bottom - 1;    // the shape's lowest row goes undrawn
            place->cut = true;
        }
    }
    place->window = w;
}

bool PlaceServes(const COutlinePlace& place, const COutlineBox& box, const COutlineBox& screen)
{
    // After a cut the window no longer holds the shape's own box, so reach is tested instead;
    // otherwise an unchanged shape would fail at once. For the size, a 100 by 100 box with full
    // room takes 228 * 228 = 51984 pixels, so a reach of up to 103968 is kept.
    return !BoxEmpty(place.window) && Holds(place.cut ? place.reach : place.window, box) &&
           Area(place.reach) <= 2 * Area(WithRoom(box, screen));
}
