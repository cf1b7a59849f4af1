// Corners of real photographs (bench/snap-corpus): soft, grainy, often blunt. A release a few
// pixels off lands within a pixel of where a reference corner detector puts them.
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

} // namespace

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
