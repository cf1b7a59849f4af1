// The detector alone on the drawing of the snapping end-to-end test: every corner and meeting point
// from eight directions at 1 to 5 pixels lands exactly on its pixel, as the capture square of a
// release over that drawing holds it. The end-to-end test drags the real marker over a share of
// these releases; this one takes them all.
#include <gtest/gtest.h>
#include <vector>
#include "core/snap_detect.h"
#include "support/snap_drawing.h"
#include "support/snap_pictures.h"

TEST(SnapDrawing, EveryCornerOfTheEndToEndDrawingFromEightDirectionsAtOneToFivePixels)
{
    std::vector<CSnapFeature> features;
    const CSnapImage drawing = SnapDrawing(features);
    ASSERT_EQ(12u, features.size());
    for (const CSnapFeature& f : features) {
        for (int dir = 0; dir < 8; ++dir) {
            for (int d = 1; d <= 5; ++d) {
                const CSnapOffset o = SnapOffset(dir, d);
                const int rx = f.x + o.x, ry = f.y + o.y;
                const CSnapResult r = FindSnapPoint(CaptureSquare(drawing, rx, ry), kSnapHalfSide, kSnapHalfSide,
                                                    kSnapRadius);
                EXPECT_TRUE(r.kind == kSnapCorner && r.x - kSnapHalfSide + rx == f.x && r.y - kSnapHalfSide + ry == f.y)
                    << f.name << ", released at +(" << o.x << ", " << o.y << "): kind " << r.kind << " at ("
                    << r.x - kSnapHalfSide + rx << ", " << r.y - kSnapHalfSide + ry << ")";
            }
        }
    }
}
