// Corners on the kinds of picture people measure: busy interface drawings, JPEG-blurred colour
// tips, and zoomed slanted edges whose steps are no corners.
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include "core/snap_detect.h"
#include "support/snap_pictures.h"

namespace {

const double kPiValue = 3.141592653589793;
const int kMid = kSnapHalfSide;    // the feature sits on the middle of a whole capture square

// Release offsets 1 to 5 pixels off the feature, all around it.
const int kOffsets[][2] = {
    {-3, -3}, {3, -2}, {-1, 0}, {0, 1}, {4, 3}, {-5, 0}, {2, 4}, {-2, -4}, {0, -5}, {5, 0}, {1, 1}, {-4, 2},
};

uint32_t PixelAt(const CSnapImage& image, int x, int y)
{
    return image.pixels[static_cast<size_t>(y * image.width + x)];
}

void SetPixel(CSnapImage& image, int x, int y, uint32_t colour)
{
    if (x >= 0 && y >= 0 && x < image.width && y < image.height) {
        image.pixels[static_cast<size_t>(y * image.width + x)] = colour;
    }
}

// Interface clutter far from the middle: one-pixel black and white columns, each pixel equal to
// the ones above and below it, as in a hatched scroll bar or a dotted selection frame. Outside
// the square of half side `keep` around the middle.
void Hatch(CSnapImage& image, int keep)
{
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (abs(x - kMid) > keep || abs(y - kMid) > keep) {
                SetPixel(image, x, y, (x & 1) ? Grey(0) : Grey(255));
            }
        }
    }
}

// JPEG keeps brightness per pixel but colour coarser: each pixel gets the mean colour of the
// 5 x 5 pixels around it, moved to its own brightness.
void BlurColour(CSnapImage& image)
{
    const CSnapImage source = image;
    auto luma = [](uint32_t p) { return 0.299 * ((p >> 16) & 0xff) + 0.587 * ((p >> 8) & 0xff) + 0.114 * (p & 0xff); };
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            double mean[3] = {0, 0, 0}, meanLuma = 0;
            int n = 0;
            for (int j = -2; j <= 2; ++j) {
                for (int i = -2; i <= 2; ++i) {
                    if (x + i < 0 || y + j < 0 || x + i >= image.width || y + j >= image.height) {
                        continue;
                    }
                    const uint32_t p = PixelAt(source, x + i, y + j);
                    mean[0] += (p >> 16) & 0xff;
                    mean[1] += (p >> 8) & 0xff;
                    mean[2] += p & 0xff;
                    meanLuma += luma(p);
                    ++n;
                }
            }
            const double shift = luma(PixelAt(source, x, y)) - meanLuma / n;
            int out[3];
            for (int i = 0; i < 3; ++i) {
                out[i] = static_cast<int>(floor(mean[i] / n + shift + 0.5));
                out[i] = out[i] < 0 ? 0 : (out[i] > 255 ? 255 : out[i]);
            }
            SetPixel(image, x, y, Rgb(out[0], out[1], out[2]));
        }
    }
}

// The picture doubled or made one and a half times as large, each pixel copied as a zoom shows it.
CSnapImage Zoomed(const CSnapImage& image, int times2)
{
    CSnapImage out = FlatPicture(image.width, image.height, 0);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const int sx = kMid + static_cast<int>(floor((x - kMid) * 2.0 / times2));
            const int sy = kMid + static_cast<int>(floor((y - kMid) * 2.0 / times2));
            SetPixel(out, x, y, PixelAt(image, sx, sy));
        }
    }
    return out;
}

std::string Where(const std::string& what, const int* o, const CSnapResult& r)
{
    char text[200];
    snprintf(text, sizeof(text), "%s, released at +(%d, %d): kind %d at (%d, %d)", what.c_str(), o[0], o[1], r.kind,
             r.x, r.y);
    return text;
}

} // namespace

// A corner of an interface drawing counts although most of the square around it is busy with
// hatching, text or dotted frames: a drawing's busy pixels are drawn, not noise.
TEST(SnapDrawing, ACornerAmongHatchingIsFound)
{
    struct CCase {
        const char* what;
        uint32_t shape;
        uint32_t ground;
        int keep;    // the hatching starts this far from the corner
    };
    const CCase cases[] = {
        {"black square on white", Grey(0), Grey(255), 16},
        {"teal square on white", Rgb(0, 128, 128), Grey(255), 16},
        {"light grey square on white", Grey(212), Grey(255), 15},
        {"white square on mid grey", Grey(255), Grey(128), 15},
    };
    for (const CCase& c : cases) {
        CSnapImage image = FlatPicture(kSnapSide, kSnapSide, c.ground);
        FillConvex(image, {{kMid, kMid}, {kMid + 40.0, kMid}, {kMid + 40.0, kMid + 40.0}, {kMid, kMid + 40.0}},
                   c.shape, false);
        Hatch(image, c.keep);
        for (const auto& o : kOffsets) {
            const CSnapResult r = FindSnapPoint(image, kMid + o[0], kMid + o[1], kSnapRadius);
            EXPECT_TRUE(r.kind == kSnapCorner && r.x == kMid && r.y == kMid) << Where(c.what, o, r);
        }
    }
}

// The same clutter without a corner still moves nothing: hatching far off is out of reach, and a
// flat drawing holds no feature.
TEST(SnapDrawing, HatchingAloneMovesNothing)
{
    for (int keep : {12, 16}) {
        CSnapImage image = FlatPicture(kSnapSide, kSnapSide, Grey(240));
        Hatch(image, keep);
        for (const auto& o : kOffsets) {
            const CSnapResult r = FindSnapPoint(image, kMid + o[0], kMid + o[1], kSnapRadius);
            EXPECT_EQ(kSnapNone, r.kind) << Where("hatching from " + std::to_string(keep), o, r);
        }
    }
}

// A colour wedge or a sharp bend of two lines whose colour JPEG has blurred: the tip is found
// within a pixel, from its brightness, not ahead of it where the colour lags.
TEST(SnapBlurredTip, ColourBlurredBrightnessKept)
{
    struct CPair {
        uint32_t shape;
        uint32_t ground;
    };
    const CPair pairs[] = {
        {Rgb(200, 60, 60), Rgb(40, 40, 160)},
        {Rgb(60, 60, 200), Rgb(230, 220, 60)},
        {Rgb(40, 120, 40), Rgb(220, 160, 200)},
    };
    const int near[][2] = {{-3, -3}, {3, -2}, {-1, 0}, {0, 1}, {2, 3}, {-4, 0}, {2, 4}, {-2, -3}, {0, -4}, {4, 0}};
    for (const CPair& p : pairs) {
        for (bool lines : {false, true}) {
            for (double angle : {35.0, 50.0, 70.0}) {
                for (double turn : {0.0, 35.0, 100.0, 160.0, 250.0, 300.0}) {
                    const double a = angle * kPiValue / 180, t = turn * kPiValue / 180;
                    CSnapImage image = FlatPicture(kSnapSide, kSnapSide, p.ground);
                    const CPicturePoint tip = {kMid + 0.3, kMid - 0.2};
                    const CPicturePoint one = {tip.x + 40 * cos(t), tip.y + 40 * sin(t)};
                    const CPicturePoint two = {tip.x + 40 * cos(t + a), tip.y + 40 * sin(t + a)};
                    if (lines) {
                        DrawLine(image, tip, one, p.shape, true);
                        DrawLine(image, tip, two, p.shape, true);
                    } else {
                        FillConvex(image, {tip, one, two}, p.shape, true);
                    }
                    BlurColour(image);
                    char what[112];
                    snprintf(what, sizeof(what), "%s %.0f turned %.0f, colour %06x on %06x", lines ? "bend" : "wedge",
                             angle, turn, static_cast<unsigned>(p.shape), static_cast<unsigned>(p.ground));
                    for (const auto& o : near) {
                        const CSnapResult r = FindSnapPoint(image, kMid + o[0], kMid + o[1], kSnapRadius);
                        EXPECT_TRUE(r.kind == kSnapCorner && abs(r.x - kMid) <= 1 && abs(r.y - kMid) <= 1)
                            << Where(what, o, r);
                    }
                }
            }
        }
    }
}

// The steps of a slanted edge zoomed to 150 % or 200 % are corners of pixels, not of the shape:
// a release beside such an edge lands on the edge, not on a step.
TEST(SnapZoomedEdge, StepsOfAZoomedSlantedEdgeAreNoCorners)
{
    for (int times2 : {3, 4}) {
        for (double slope : {0.2, 0.34, 0.5, 2.5}) {
            for (bool dark : {true, false}) {
                CSnapImage source = FlatPicture(kSnapSide, kSnapSide, Grey(dark ? 255 : 20));
                const double dx = 1 / sqrt(1 + slope * slope), dy = slope * dx;
                FillConvex(source,
                           {{kMid - 60 * dx, kMid - 60 * dy}, {kMid + 60 * dx, kMid + 60 * dy},
                            {kMid + 60 * dx - 60 * dy, kMid + 60 * dy + 60 * dx},
                            {kMid - 60 * dx - 60 * dy, kMid - 60 * dy + 60 * dx}},
                           Grey(dark ? 20 : 255), false);
                const CSnapImage image = Zoomed(source, times2);
                char what[96];
                snprintf(what, sizeof(what), "edge of slope %.2f at %d %%, %s", slope, times2 * 50,
                         dark ? "dark below" : "light below");
                for (int along = -8; along <= 8; along += 4) {
                    for (double side : {-3.0, -1.0, 2.0, 4.0}) {
                        const int o[2] = {static_cast<int>(floor(along * dx - side * dy + 0.5)),
                                          static_cast<int>(floor(along * dy + side * dx + 0.5))};
                        const CSnapResult r = FindSnapPoint(image, kMid + o[0], kMid + o[1], kSnapRadius);
                        EXPECT_EQ(kSnapEdge, r.kind) << Where(what, o, r);
                    }
                }
            }
        }
    }
}
