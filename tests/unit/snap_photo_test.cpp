// Corners of photographs: soft, grainy, often blunt. A release a few pixels off lands within a pixel
// of where their edges meet, on generated pictures and on real photographs (bench/snap-corpus),
// where a reference corner detector put them.
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include "bench/snap_corpus.h"
#include "core/snap_detect.h"
#include "support/snap_pictures.h"

namespace {

const double kPiValue = 3.141592653589793;
const int kMid = kSnapHalfSide;

// Passes of a 3 x 3 box blur: the soft outline of a photographed object.
void Soften(CSnapImage& image, int passes)
{
    for (int pass = 0; pass < passes; ++pass) {
        const CSnapImage source = image;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                int sum = 0, n = 0;
                for (int j = -1; j <= 1; ++j) {
                    for (int i = -1; i <= 1; ++i) {
                        const int sx = x + i, sy = y + j;
                        if (sx >= 0 && sy >= 0 && sx < image.width && sy < image.height) {
                            sum += static_cast<int>(source.pixels[static_cast<size_t>(sy * image.width + sx)] & 0xff);
                            ++n;
                        }
                    }
                }
                image.pixels[static_cast<size_t>(y * image.width + x)] = Grey((sum + n / 2) / n);
            }
        }
    }
}

} // namespace

// A corner of a photographed object: soft edges on a grainy surface. It lies where the two edges
// meet, for blunt and sharp corners alike; no outermost pixel of a filled shape exists there.
TEST(SnapPhoto, ABlurredCornerLandsWhereItsEdgesMeet)
{
    int cases = 0;
    for (double angle : {60.0, 90.0, 110.0}) {
        for (double turn : {10.0, 55.0, 100.0, 150.0, 200.0, 245.0, 290.0, 335.0}) {
            for (bool bright : {true, false}) {
              for (int passes : {0, 1}) {
                const double a = angle * kPiValue / 180, t = turn * kPiValue / 180;
                const CPicturePoint tip = {kMid + 0.4, kMid - 0.3};
                CSnapImage image = FlatPicture(kSnapSide, kSnapSide, Grey(bright ? 60 : 200));
                // The object: a wide wedge from the tip, as large as the square.
                FillConvex(image,
                           {tip, {tip.x + 80 * cos(t), tip.y + 80 * sin(t)},
                            {tip.x + 80 * cos(t + a / 2) * 1.2, tip.y + 80 * sin(t + a / 2) * 1.2},
                            {tip.x + 80 * cos(t + a), tip.y + 80 * sin(t + a)}},
                           Grey(bright ? 200 : 60), true);
                Soften(image, passes);
                AddNoise(image, 6, 1234u + static_cast<uint32_t>(cases));
                ++cases;
                char what[96];
                snprintf(what, sizeof(what), "%s corner of %.0f degrees turned %.0f, softened %d", bright ? "bright" : "dark",
                         angle, turn, passes);
                // Up to four pixels off: a grainy surface holds a corner five off below its own grain
                // in some squares.
                const int near[][2] = {{-3, -2}, {3, -2}, {-1, 0}, {0, 1}, {3, 3}, {-4, 0}, {2, 3}, {-2, -3},
                                       {0, -4}, {4, 0}, {1, 1}, {-3, 2}};
                for (const auto& o : near) {
                    const int rx = kMid + o[0], ry = kMid + o[1];
                    const CSnapResult r = FindSnapPoint(image, rx, ry, kSnapRadius);
                    EXPECT_TRUE(r.kind == kSnapCorner && abs(r.x - kMid) <= 1 && abs(r.y - kMid) <= 1)
                        << what << ", released at (" << rx << ", " << ry << "): kind " << r.kind << " at (" << r.x
                        << ", " << r.y << ")";
                }
              }
            }
        }
    }
}

// Blunt corners of a coin's rim, a letter's stroke and a motorcycle's fairing, a right-angled one
// of a camera: from eight directions, one to four pixels off.
TEST(SnapPhoto, CornersOfPhotographsFromEveryDirection)
{
    CSnapCorpus corpus;
    ASSERT_TRUE(LoadSnapCorpus(KOWREL_SNAP_CORPUS, corpus));
    struct CCase {
        const char* picture;
        int x, y;    // the reference corner, rounded to its pixel
    };
    const CCase cases[] = {
        {"photo-coins", 164, 134},
        {"photo-coins", 164, 105},
        {"photo-text", 28, 74},
        {"photo-motorcycle", 197, 201},
        {"photo-camera", 161, 42},
    };
    for (const CCase& c : cases) {
        bool listed = false;
        for (const CCorpusPoint& p : corpus.corners) {
            listed = listed || (p.picture == c.picture && static_cast<int>(floor(p.x + 0.5)) == c.x &&
                                static_cast<int>(floor(p.y + 0.5)) == c.y);
        }
        ASSERT_TRUE(listed) << c.picture << " " << c.x << ", " << c.y << " is no reference corner";
        const CSnapImage& picture = corpus.pictures[c.picture];
        for (int dir = 0; dir < 8; ++dir) {
            for (int d = 1; d <= 4; ++d) {
                const int rx = c.x + static_cast<int>(floor(d * cos(dir * kPiValue / 4) + 0.5));
                const int ry = c.y + static_cast<int>(floor(d * sin(dir * kPiValue / 4) + 0.5));
                const CSnapResult r = FindSnapPoint(CaptureSquare(picture, rx, ry), kSnapHalfSide, kSnapHalfSide,
                                                    kSnapRadius);
                const int gx = rx + r.x - kSnapHalfSide, gy = ry + r.y - kSnapHalfSide;
                EXPECT_TRUE(r.kind == kSnapCorner && abs(gx - c.x) <= 1 && abs(gy - c.y) <= 1)
                    << c.picture << " corner (" << c.x << ", " << c.y << "), released at (" << rx << ", " << ry
                    << "): kind " << r.kind << " at (" << gx << ", " << gy << ")";
            }
        }
    }
}
