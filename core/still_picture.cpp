/*
 * Copies desktop rectangles out of per-monitor pictures, lays out the frame strips of a frozen
 * monitor and recognises the panel's caption. The three jobs are independent and keep no state
 * between calls. Rectangles are in desktop coordinates with right and bottom exclusive, so
 * monitors lying side by side neither overlap nor leave a seam.
 */
#include "core/still_picture.h"
#include <string.h>
#include <wchar.h>
#include "core/dpi_scale.h"

namespace {

const wchar_t kProductName[] = L"Kowrel";
// The frozen caption's separator: an en dash between spaces.
const wchar_t kFrozenSeparator[] = L" \u2013 ";

// The overlap of two rectangles; false when they share no pixel.
bool Overlap(const RECT& a, const RECT& b, RECT* out)
{
    // out is written even when the answer is false, and is then empty or inverted. Ranges 0 to
    // 1920 and 1920 to 3840 give left = right = 1920, so no overlap.
    out->left = a.left > b.left ? a.left : b.left;
    out->top = a.top > b.top ? a.top : b.top;
    out->right = a.right < b.right ? a.right : b.right;
    out->bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
    return out->left < out->right && out->top < out->bottom;
}

} // namespace

void CopyFromStill(const CStillPart* parts, int count, const RECT& area, uint32_t* dest, int stride, uint32_t gap)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0 || !dest) {
        return;
    }
    // The gap colour goes down first and the parts are copied over it. Where parts overlap, the
    // later one in the array wins.
    for (int y = 0; y < height; ++y) {
        uint32_t* row = dest + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            row[x] = gap;
        }
    }
    for (int i = 0; i < count; ++i) {
        const CStillPart& part = parts[i];
        RECT on;
        if (!part.bits || !Overlap(part.bounds, area, &on)) {
            continue;
        }
        const int partWidth = part.bounds.right - part.bounds.left;
        const size_t run = static_cast<size_t>(on.right - on.left) * sizeof(uint32_t);
        for (int y = on.top; y < on.bottom; ++y) {
            // Each side subtracts its own origin, which keeps negative desktop coordinates
            // working: in a part starting at -1920, desktop column -100 is picture column 1820.
            const uint32_t* from = part.bits + static_cast<size_t>(y - part.bounds.top) * partWidth +
                                   (on.left - part.bounds.left);
            uint32_t* to = dest + static_cast<size_t>(y - area.top) * stride + (on.left - area.left);
            memcpy(to, from, run);
        }
    }
}

int StillFrameWidth(int dpi)
{
    const int width = ScaleByDpi(3, dpi, kBaseDpi);
    return width > 0 ? width : 1;
}

void StillFrameStrips(const RECT& bounds, int width, RECT strips[4])
{
    // Top and bottom take the full width and the sides fit between them, so no corner pixel is
    // covered twice. At 1920 x 1080 and width 3 the left strip runs from row 3 to 1077. The bounds
    // must be at least twice width high, or the side strips turn inside out.
    const RECT top = {bounds.left, bounds.top, bounds.right, bounds.top + width};
    const RECT bottom = {bounds.left, bounds.bottom - width, bounds.right, bounds.bottom};
    const RECT left = {bounds.left, bounds.top + width, bounds.left + width, bounds.bottom - width};
    const RECT right = {bounds.right - width, bounds.top + width, bounds.right, bounds.bottom - width};
    strips[0] = top;
    strips[1] = bottom;
    strips[2] = left;
    strips[3] = right;
}

bool IsPanelCaption(const wchar_t* text)
{
    if (!text || wcsncmp(text, kProductName, wcslen(kProductName)) != 0) {
        return false;
    }
    const wchar_t* rest = text + wcslen(kProductName);
    // A longer word that merely begins with the name is refused, and so is the separator with
    // nothing after it. The last character test runs only once the separator has matched, so it
    // stays within the text.
    return *rest == L'\0' || (wcsncmp(rest, kFrozenSeparator, wcslen(kFrozenSeparator)) == 0 &&
                              rest[wcslen(kFrozenSeparator)] != L'\0');
}
