// The snapping detector's working copy of the capture square, shared by its files (core/snap_*.cpp):
// colours as floats, the gradient tensor per pixel and windowed, the picture's noise and texture
// level, and the split of a neighbourhood into two areas. Values in, values out: no window calls.
#pragma once
#include <stddef.h>
#include <vector>
#include "core/snap_detect.h"

// Each tuned constant of these files says why it has its value, then what pins it: the tests
// (tests/unit/snap_*_test.cpp) that fail and the figures of kowrel_snap_bench (bench/snap-corpus:
// releases within a pixel of the corner "beside / under body", quiet releases that moved) that
// change when it alone is given the other value named.

namespace snap {

const double kTwoPi = 6.283185307179586;

struct CWork {
    int w;
    int h;
    std::vector<float> col;        // 3 per pixel
    std::vector<unsigned char> valid;
    std::vector<unsigned char> gradOk;
    std::vector<float> jxx, jyy, jxy;   // per pixel, summed over the channels
    std::vector<float> sxx, syy, sxy;   // windowed
    float texture;                 // median windowed gradient energy of a surface; 0 for a drawing
    bool surface;                  // a photographed surface: texture holds its level
    float noise;                   // median squared residual against the four neighbours
    bool drawn;                    // most pixels equal a neighbour exactly
};

inline float Sq(float v)
{
    return v * v;
}

inline bool Inside(const CWork& k, int x, int y)
{
    return x >= 0 && y >= 0 && x < k.w && y < k.h;
}

inline bool ValidAt(const CWork& k, int x, int y)
{
    return Inside(k, x, y) && k.valid[static_cast<size_t>(y * k.w + x)] != 0;
}

inline const float* ColourAt(const CWork& k, int x, int y)
{
    return &k.col[static_cast<size_t>(3 * (y * k.w + x))];
}

inline float Dist2(float ax, float ay, float bx, float by)
{
    return Sq(ax - bx) + Sq(ay - by);
}

// The eigenvalues of the symmetric 2 x 2 tensor (xx, xy; xy, yy).
void Eigen(float xx, float yy, float xy, float& small, float& large);

// The smaller eigenvalue of the windowed tensor at pixel i: the corner response.
float MinEigenAt(const CWork& k, size_t i);

// Fills k from the image: colours, the gradients (Sobel) where the whole 3 x 3 neighbourhood is
// known, their tensor summed over a 5 x 5 binomial window, then the noise and the texture level
// (MeasureSurface, core/snap_texture.cpp).
void Prepare(CWork& k, const CSnapImage& image);

// The squared colour range near (x, y): what a feature there is measured against, so that a faint
// line beside a dark border still counts against its own surroundings.
float LocalContrast(const CWork& k, int x, int y);

// The two-class split of the picture near a point: each pixel's position between the two most
// different colours there, 0 at one and 1 at the other.
struct CSplit {
    float a[3];
    float d[3];
    float dd;
};

CSplit SplitNear(const CWork& k, int cx, int cy, int reach);

// The two areas near a point as their mean colours: the extremes of SplitNear, then each pixel
// given to the nearer and the means taken again, so that a few ringing or noisy pixels do not set
// the level between them.
CSplit MeansNear(const CWork& k, int cx, int cy, int reach);

inline float Position(const CSplit& s, const float* c)
{
    if (s.dd <= 0) {
        return 0;
    }
    return ((c[0] - s.a[0]) * s.d[0] + (c[1] - s.a[1]) * s.d[1] + (c[2] - s.a[2]) * s.d[2]) / s.dd;
}

inline int ClassAt(const CWork& k, const CSplit& s, int x, int y)
{
    return Position(s, ColourAt(k, x, y)) > 0.5f ? 1 : 0;
}

// How much of the ink a pixel holds (0 to 1), or -1 where the picture is not known.
float InkAt(const CWork& k, const CSplit& s, int ink, int x, int y);

// The same between pixels, interpolated from the four around (x, y).
float InkBetween(const CWork& k, const CSplit& s, int ink, double x, double y);

} // namespace snap
