#include "core/snap_texture.h"
#include <algorithm>

namespace snap {

namespace {

// Why each level has its value, and what pins it (core/snap_work.h says how to read it).

// Multiples of the picture's noise energy (the median squared difference of a pixel from its four
// neighbours): pure noise reaches 0.4 of it, a corner or an edge of a noisy shape far more. Nothing
// pins them: from 0 to 8 (corners) and 0 to 16 (edges) no test and no corpus figure moves, since
// the corpus's noisy pictures are surfaces, held by their texture. They count where a noisy area
// shares the square with a fifth or more of flat pixels, a photograph in a window.
const float kCornerNoise = 4.0f;
const float kEdgeNoise = 8.0f;
// Multiples of a photographed surface's texture (the median windowed gradient energy): grass and
// gravel reach their own level everywhere. Corners: photographed 90.5 / 92.1 %, textured moved 6 of
// 300; at 2.0 photographed 91.6 % but gravel moves 6 of 60, at 2.5 photographed 89.6 %. Edges: at
// 18 textured moves 15 of 300 (gravel 9 of 60), at 30 photographed 88.8 / 88.3 %.
const float kCornerTexture = 2.2f;
const float kEdgeTexture = 24.0f;
// The energy of a step of about 4 grey levels ((4 / 2) squared in each of three channels): never a
// feature. Hardly pinned: at 6 or 24 no figure moves by more than 0.1 point.
const float kFloor = 12.0f;
// This share of exactly flat pixels or more: a drawing, not a surface. At 0 (every picture not
// drawn a surface) SnapPhoto.CornersOfPhotographsFromEveryDirection fails, photographed 65.8 %;
// from 0.1 to 0.4 nothing moves.
const float kDrawnShare = 0.2f;
// This share of pixels equal to a neighbour or more: a drawing, whose busy parts (icons, text,
// dotted frames) are drawn, not noise. At 0.6 the brick texture moves 10 of 60 releases; up to
// 0.95 nothing moves.
const float kDrawnTwins = 0.75f;

} // namespace

void MeasureSurface(CWork& k, const CSnapImage& image, std::vector<float>& residuals, std::vector<float>& traces)
{
    k.noise = 0;
    if (!residuals.empty()) {
        std::nth_element(residuals.begin(), residuals.begin() + static_cast<std::ptrdiff_t>(residuals.size() / 2),
                         residuals.end());
        k.noise = residuals[residuals.size() / 2];
    }
    // A drawing (an interface, a diagram) is exactly flat in many places; a photographed surface
    // nowhere. Only the latter has a texture to hold features against.
    const size_t n = static_cast<size_t>(k.w) * static_cast<size_t>(k.h);
    size_t flat = 0, measured = 0;
    for (size_t i = 0; i < n; ++i) {
        if (k.gradOk[i]) {
            ++measured;
            // Sums of squares: zero only where all three channels are exactly flat.
            flat += k.jxx[i] + k.jyy[i] <= 0 ? 1 : 0;
        }
    }
    // A drawing repeats its colours: most of its pixels equal a neighbour exactly, even where
    // icons, text and dotted borders leave few flat places. Noise and a photographed surface
    // seldom do.
    size_t same = 0, counted = 0;
    for (int y = 0; y < k.h; ++y) {
        for (int x = 0; x < k.w; ++x) {
            const size_t i = static_cast<size_t>(y * k.w + x);
            if (!k.valid[i]) {
                continue;
            }
            ++counted;
            const uint32_t p = image.pixels[i] & 0xffffffu;
            bool twin = false;
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            for (int e = 0; e < 4 && !twin; ++e) {
                twin = ValidAt(k, nx[e], ny[e]) &&
                       (image.pixels[static_cast<size_t>(ny[e] * k.w + nx[e])] & 0xffffffu) == p;
            }
            same += twin ? 1 : 0;
        }
    }
    const bool drawn = static_cast<float>(same) >= kDrawnTwins * static_cast<float>(counted);
    k.texture = 0;
    k.surface = false;
    k.drawn = drawn;
    if (drawn) {
        k.noise = 0;    // a drawing: its busy places are drawn, not noise
    }
    if (!traces.empty() && flat < kDrawnShare * static_cast<float>(measured) && !drawn) {
        std::nth_element(traces.begin(), traces.begin() + static_cast<std::ptrdiff_t>(traces.size() / 2), traces.end());
        k.texture = traces[traces.size() / 2];
        // More than half of it without gradient (masked or flat around): no level to hold to.
        k.surface = k.texture > 0;
    }
}

float CornerLevel(const CWork& k)
{
    return std::max(std::max(kCornerNoise * k.noise, kFloor), kCornerTexture * k.texture);
}

float EdgeLevel(const CWork& k)
{
    return std::max(std::max(kEdgeNoise * k.noise, kFloor), kEdgeTexture * k.texture);
}

} // namespace snap
