/*
 * Paints the magnified square from the captured pixels, together with the colour arithmetic this
 * needs. RenderLoupeSquare looks up the source pixel behind each pixel of the square, tints the
 * grid lines through GridPixel and then draws two rings around the tip's block; the rings come
 * last because the blocks would overwrite them. The two converters exist because a COLORREF keeps
 * red in its low byte, where these pixels keep blue.
 */
#include "core/loupe_picture.h"

namespace {

const uint32_t kBlack = 0x000000;
const uint32_t kWhite = 0xFFFFFF;

uint32_t Channel(uint32_t pixel, int shift)
{
    return (pixel >> shift) & 0xFF;
}

// The square ring from (first, first) to (last, last), both included, in one colour.
void Ring(uint32_t* frame, int stride, int left, int top, int first, int last, uint32_t colour)
{
    for (int i = first; i <= last; ++i) {
        frame[(top + first) * stride + left + i] = colour;
        frame[(top + last) * stride + left + i] = colour;
        frame[(top + i) * stride + left + first] = colour;
        frame[(top + i) * stride + left + last] = colour;
    }
}

} // namespace

uint32_t PixelFromColour(COLORREF colour)
{
    return (static_cast<uint32_t>(GetRValue(colour)) << 16) | (static_cast<uint32_t>(GetGValue(colour)) << 8) |
           GetBValue(colour);
}

COLORREF ColourFromPixel(uint32_t pixel)
{
    return RGB(Channel(pixel, 16), Channel(pixel, 8), Channel(pixel, 0));
}

bool IsLightPixel(uint32_t pixel)
{
    // The weights add up to 1000, so the limit below means 128 on a scale of 0 to 255. Pure green
    // reaches 149685 and is light; pure red reaches 76245 and is dark.
    const uint32_t luminance = 299 * Channel(pixel, 16) + 587 * Channel(pixel, 8) + 114 * Channel(pixel, 0);
    return luminance >= 128 * 1000;
}

uint32_t GridPixel(uint32_t pixel)
{
    const uint32_t target = IsLightPixel(pixel) ? 0 : 255;
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // Three parts of the channel to one part of the target, rounded down: 200 becomes 150 on a
        // light pixel, and 0 becomes 63 on a dark one.
        result |= ((3 * Channel(pixel, shift) + target) / 4) << shift;
    }
    return result;
}

uint32_t OutlineInner(uint32_t tip)
{
    return IsLightPixel(tip) ? kBlack : kWhite;
}

uint32_t OutlineOuter(uint32_t tip)
{
    return IsLightPixel(tip) ? kWhite : kBlack;
}

void RenderLoupeSquare(const uint32_t* source, int sourceStride, const CLoupeGrid& grid, uint32_t* frame,
                       int stride, int left, int top)
{
    // Which source pixel and which line of its block each column (and row) of the square shows.
    const int view = grid.view < kLoupeViewMax ? grid.view : kLoupeViewMax;
    // The view is capped at this same size, so the loop below cannot run past the arrays.
    int cell[kLoupeViewMax];
    int line[kLoupeViewMax];
    for (int i = 0; i < view; ++i) {
        cell[i] = (i - grid.origin) / grid.zoom;
        line[i] = (i - grid.origin) % grid.zoom;
    }
    const bool gridShown = grid.grid;
    for (int y = 0; y < view; ++y) {
        const uint32_t* row = source + cell[y] * sourceStride;
        uint32_t* out = frame + (top + y) * stride + left;
        const bool rowLine = gridShown && line[y] == 0;
        for (int x = 0; x < view; ++x) {
            const uint32_t p = row[cell[x]];
            out[x] = (rowLine || (gridShown && line[x] == 0)) ? GridPixel(p) : p;
        }
    }
    const uint32_t tip = source[grid.before * sourceStride + grid.before];
    // The rings lie just outside the tip's block: at zoom 8 the block fills columns 60 to 67, the
    // inner ring runs from 59 to 68 and the outer from 58 to 69.
    Ring(frame, stride, left, top, grid.tipCell - 1, grid.tipCell + grid.zoom, OutlineInner(tip));
    Ring(frame, stride, left, top, grid.tipCell - 2, grid.tipCell + grid.zoom + 1, OutlineOuter(tip));
}
