/*
 * Turns lines and circles into lists of single pixels and merges such a list into horizontal runs.
 * The two Append functions only add to the caller's vector, unclipped and with repeats, so several
 * shapes can share one list. PixelSpans then sorts that list, skips what lies outside the clip and
 * joins the rest into runs with their bounding box.
 */
#include "core/outline_pixels.h"
#include <algorithm>
#include <cstdlib>

namespace {

bool RowThenColumn(const COutlinePixel& a, const COutlinePixel& b)
{
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

void Add(std::vector<COutlinePixel>* pixels, int x, int y)
{
    const COutlinePixel p = {x, y};
    pixels->push_back(p);
}

} // namespace

void AppendLinePixels(int x0, int y0, int x1, int y1, std::vector<COutlinePixel>* pixels)
{
    // Differences in 64 bits: tips anywhere on a virtual screen never overflow.
    const long long dx = static_cast<long long>(x1) - x0;
    const long long dy = static_cast<long long>(y1) - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    // Walk along the major axis in its positive direction; the minor axis steps by one where the
    // ideal line has moved half a pixel (or more than half when it steps backwards, so that a tie
    // stays on the larger coordinate).
    if (xMajor ? dx < 0 : dy < 0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const long long major = xMajor ? std::llabs(dx) : std::llabs(dy);
    const long long minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    // The ends may have been swapped, so the direction is read from the coordinates; the signs of
    // dx and dy no longer apply.
    const int minorStep = (xMajor ? (y1 >= y0) : (x1 >= x0)) ? 1 : -1;
    long long error = 0;    // 2 * major * (ideal minor offset - taken minor offset)
    int x = x0;
    int y = y0;
    for (long long i = 0; i <= major; ++i) {
        Add(pixels, x, y);
        if (xMajor) {
            ++x;
        } else {
            ++y;
        }
        error += 2 * minor;
        // From (0, 0) to (2, 1) the error reaches major = 2 after one step, so the middle pixel is
        // (1, 1). From (0, 1) to (2, 0) the same tie does not step, and the middle pixel is again
        // (1, 1).
        if (minorStep > 0 ? error >= major : error > major) {
            error -= 2 * major;
            if (xMajor) {
                y += minorStep;
            } else {
                x += minorStep;
            }
        }
    }
}

void AppendCirclePixels(int cx, int cy, int radius, std::vector<COutlinePixel>* pixels)
{
    if (radius < 0) {
        return;
    }
    int x = radius;
    int y = 0;
    int d = 1 - radius;
    // Only the octant from y = 0 to the diagonal is walked; the other seven are its mirror images.
    // A negative d means the midpoint between the two candidate columns lies inside the circle, so
    // x stays.
    while (x >= y) {
        Add(pixels, cx + x, cy + y);
        Add(pixels, cx + y, cy + x);
        Add(pixels, cx - y, cy + x);
        Add(pixels, cx - x, cy + y);
        Add(pixels, cx - x, cy - y);
        Add(pixels, cx - y, cy - x);
        Add(pixels, cx + y, cy - x);
        Add(pixels, cx + x, cy - y);
        ++y;
        if (d < 0) {
            d += 2 * y + 1;
        } else {
            --x;
            d += 2 * (y - x) + 1;
        }
    }
}

void PixelSpans(std::vector<COutlinePixel>* pixels, const COutlineBox& clip,
                std::vector<COutlineSpan>* spans, COutlineBox* box)
{
    spans->clear();
    box->left = box->top = box->right = box->bottom = 0;
    std::sort(pixels->begin(), pixels->end(), RowThenColumn);
    bool first = true;
    for (const COutlinePixel& p : *pixels) {
        if (p.x < clip.left || p.x >= clip.right || p.y < clip.top || p.y >= clip.bottom) {
            continue;
        }
        if (!spans->empty()) {
            COutlineSpan& last = spans->back();
            // After the sort, a pixel left of last.right is a repeat and one equal to it a
            // neighbour: x = 4, 5, 5, 6 become one run from 4 to 7.
            if (last.y == p.y && p.x <= last.right) {
                if (p.x == last.right) {
                    last.right = p.x + 1;
                }
                if (last.right > box->right) {
                    box->right = last.right;
                }
                continue;
            }
        }
        const COutlineSpan span = {p.y, p.x, p.x + 1};
        spans->push_back(span);
        if (first) {
            box->left = p.x;
            box->top = p.y;
            box->right = p.x + 1;
            first = false;
        }
        box->left = std::min(box->left, p.x);
        box->right = std::max(box->right, p.x + 1);
        box->bottom = p.y + 1;
    }
}
