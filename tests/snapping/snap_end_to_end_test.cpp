// Snapping end to end with the program's defaults (loupe and triangle shown, snapping on) and with
// the loupe off: the drawing of tests/support/snap_drawing (a filled triangle, a 1-pixel outlined
// triangle and a "+", a "T" and an "L" of 1- and 2-pixel lines) in a window of the test program; a
// marker dragged with the real mouse, released 80 ms after its last move from eight directions 1 to
// 5 pixels off each corner, lands exactly on it. Among the releases: the corner under the marker's
// own body, where the loupe has just been. Then a sample of real pictures from bench/snap-corpus,
// where a release lands exactly where the detector alone puts it on the same picture, live and on
// a frozen screen.
#include <windows.h>
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include "app/freeze_screen.h"
#include "bench/marker_body.h"
#include "bench/snap_corpus.h"
#include "core/snap_detect.h"
#include "core/view.h"
#include "support/snap_drawing.h"
#include "support/snap_driving.h"
#include "support/snap_pictures.h"

namespace {

class CSnapEndToEnd : public CSnapDriving, public ::testing::WithParamInterface<bool> {
protected:
    void StartOverThePicture()
    {
        StartWithMarkers(GetParam());
        picture_.reset(new CPictureWindow(0, 0, SnapDrawing(features_)));
        ASSERT_TRUE(picture_->hwnd);
        // Kowrel's windows stay in front of the picture, in its place; the panel lies beside it.
        ASSERT_TRUE(PumpPanel([&] {
            return picture_->Shows(470, 69) && picture_->Shows(469, 70) && picture_->Shows(700, 260) &&
                   picture_->Shows(699, 260) && picture_->Shows(5, 630);
        }));
        RECT panel;
        GetWindowRect(g_hPanel, &panel);
        ASSERT_TRUE(panel.left >= kSnapDrawingWidth || panel.top >= kSnapDrawingHeight);
    }

    std::vector<CSnapFeature> features_;
};

// The picture's place on the screen for the real pictures, and a place on the bare desktop far left
// of it where C waits while a picture is shown.
const POINT kPictureAt = {560, 420};
const POINT kParking = {150, 420};

// A corpus point whose whole capture square lies inside its picture: the screen then shows there
// exactly what the detector alone is given.
bool WellInside(const CSnapImage& picture, double x, double y)
{
    const int px = static_cast<int>(floor(x + 0.5)), py = static_cast<int>(floor(y + 0.5));
    return px - kSnapHalfSide >= 0 && py - kSnapHalfSide >= 0 && px + kSnapHalfSide < picture.width &&
           py + kSnapHalfSide < picture.height;
}

// The sample of real pictures on the live screen and on a frozen one.
class CRealSample : public CSnapDriving, public ::testing::WithParamInterface<bool> {};

// A release of the sample: where, whether at a corner (else on a quiet area), and the corner.
struct CSampleRelease {
    POINT release;    // in the picture
    bool corner;
    POINT target;
};

} // namespace

TEST_P(CSnapEndToEnd, TheCaseOfTheFilledTriangleUnderTheMarkersOwnBody)
{
    StartOverThePicture();
    const POINT corner = {700, 260};
    CTen& c = g_view.vertex[2];
    DragAndRelease(c, {704, 261});
    EXPECT_EQ(corner.x, c.pointX);
    EXPECT_EQ(corner.y, c.pointY);
    // Up and left of the corner: the marker's own body lies over it.
    DragAndRelease(c, {340, 420});
    DragAndRelease(c, {697, 257});
    EXPECT_EQ(corner.x, c.pointX);
    EXPECT_EQ(corner.y, c.pointY);
    DragAndRelease(c, {340, 420});
    // A and B, and a reference marker, released at the same point land there too.
    for (CTen* ten : {&g_view.vertex[0], &g_view.vertex[1], &g_view.model[0]}) {
        const POINT was = {ten->pointX, ten->pointY};
        DragAndRelease(*ten, {704, 261});
        EXPECT_EQ(corner.x, ten->pointX);
        EXPECT_EQ(corner.y, ten->pointY);
        DragAndRelease(*ten, was);
    }
}

// Every corner from each of the eight directions, the distance going round 1 to 5 from one
// direction and one corner to the next, and shifted by two between the loupe on and off: every
// corner meets every distance, and the body, the loupe and the outline lie over it from every side.
// The detector alone takes all 480 releases on the same drawing
// (SnapDrawing.EveryCornerOfTheEndToEndDrawingFromEightDirectionsAtOneToFivePixels).
TEST_P(CSnapEndToEnd, EveryCornerFromEightDirections)
{
    StartOverThePicture();
    CTen& c = g_view.vertex[2];
    for (size_t i = 0; i < features_.size(); ++i) {
        const CSnapFeature& f = features_[i];
        for (int dir = 0; dir < 8; ++dir) {
            const int d = 1 + (dir + static_cast<int>(i) + (GetParam() ? 0 : 2)) % 5;
            const CSnapOffset o = SnapOffset(dir, d);
            DragAndRelease(c, {f.x + o.x, f.y + o.y});
            EXPECT_TRUE(c.pointX == f.x && c.pointY == f.y)
                << f.name << " at (" << f.x << ", " << f.y << "), released at +(" << o.x << ", " << o.y
                << "): landed on (" << c.pointX << ", " << c.pointY << ")";
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

// A sample of bench/snap-corpus (its shares are kowrel_snap_drive's, in bench/run): the first
// picture of each kind with two corners well inside it, four releases beside the marker and two
// with the corner under its body for each corner, and the quiet points well inside a flat, a shaded
// and a textured picture. Each release lands exactly where the detector alone puts it on the same
// capture square: what the marker, its loupe and the outline leave of the picture is the picture.
// Frozen (F3 once each picture is shown), the still is the picture.
TEST_P(CRealSample, ASampleOfRealPicturesLandsWhereTheDetectorAloneDoes)
{
    const bool frozen = GetParam();
    CSnapCorpus corpus;
    ASSERT_TRUE(LoadSnapCorpus(KOWREL_SNAP_CORPUS, corpus));
    StartWithMarkers(true);
    CTen& c = g_view.vertex[2];
    std::map<std::string, int> releases, hits;
    std::map<std::string, bool> sampled;
    for (const std::string& name : corpus.order) {
        const std::string& cls = corpus.classOf[name];
        const CSnapImage& picture = corpus.pictures[name];
        std::vector<CSampleRelease> points;
        if (cls == "flat" || cls == "shaded" || cls == "texture") {
            for (const CCorpusPoint& q : corpus.quiet) {
                if (q.picture == name && points.size() < 4 && WellInside(picture, q.x, q.y)) {
                    const POINT at = {static_cast<LONG>(q.x), static_cast<LONG>(q.y)};
                    points.push_back({at, false, at});
                }
            }
        } else {
            std::vector<const CCorpusPoint*> inside;
            for (const CCorpusPoint& k : corpus.corners) {
                if (k.picture == name && inside.size() < 2 && WellInside(picture, k.x, k.y)) {
                    inside.push_back(&k);
                }
            }
            if (inside.size() < 2) {
                continue;
            }
            for (size_t n = 0; n < inside.size(); ++n) {
                const POINT at = {static_cast<LONG>(floor(inside[n]->x + 0.5)),
                                  static_cast<LONG>(floor(inside[n]->y + 0.5))};
                // Beside: four directions, the distance going round.
                for (int dir = 0; dir < 8; dir += 2) {
                    const CSnapOffset o = SnapOffset(dir, 1 + (dir + static_cast<int>(n)) % 5);
                    if (!OnMarkerBody(c.muki, -o.x, -o.y)) {
                        points.push_back({{at.x + o.x, at.y + o.y}, true, at});
                    }
                }
                // Under the body: two offsets 2 to 5 pixels out on whose place the body lies.
                int under = 0;
                for (int d = 2 + static_cast<int>(n); d <= 5 && under < 2; ++d) {
                    for (int dy = -d; dy <= d && under < 2; ++dy) {
                        for (int dx = -d; dx <= d && under < 2; ++dx) {
                            if (std::max(abs(dx), abs(dy)) == d && hypot(dx, dy) <= 5 &&
                                OnMarkerBody(c.muki, -dx, -dy) && (dx + dy + d) % 3 == 0) {
                                points.push_back({{at.x + dx, at.y + dy}, true, at});
                                ++under;
                            }
                        }
                    }
                }
            }
        }
        if (points.empty() || sampled[cls]) {
            continue;
        }
        sampled[cls] = true;
        // C, its loupe and the triangle's sides leave the picture's place before it is shown, on
        // the live screen.
        if (ScreenFrozen()) {
            SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);
        }
        DragAndRelease(c, kParking);
        ASSERT_FALSE(HasFatalFailure());
        picture_.reset(new CPictureWindow(kPictureAt.x, kPictureAt.y, picture));
        ASSERT_TRUE(PumpPanel([&] { return picture_->Shows(picture.width / 2, picture.height / 2); }, 5000));
        if (frozen) {
            SetForegroundWindow(g_hPanel);
            PumpPanel([] { return GetForegroundWindow() == g_hPanel; }, 2000);
            PressKey(VK_F3);
            ASSERT_TRUE(PumpPanel([] { return ScreenFrozen(); }));
        }
        for (const CSampleRelease& r : points) {
            const POINT p = r.release;
            const CSnapResult alone = FindSnapPoint(CaptureSquare(picture, p.x, p.y), kSnapHalfSide, kSnapHalfSide,
                                                    kSnapRadius);
            const POINT expected = {kPictureAt.x + p.x + (alone.kind != kSnapNone ? alone.x - kSnapHalfSide : 0),
                                    kPictureAt.y + p.y + (alone.kind != kSnapNone ? alone.y - kSnapHalfSide : 0)};
            DragAndRelease(c, {kPictureAt.x + p.x, kPictureAt.y + p.y});
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_TRUE(c.pointX == expected.x && c.pointY == expected.y)
                << name << ", released at (" << p.x << ", " << p.y << ") of the picture: landed on ("
                << c.pointX - kPictureAt.x << ", " << c.pointY - kPictureAt.y << "), the detector alone on ("
                << expected.x - kPictureAt.x << ", " << expected.y - kPictureAt.y << ")";
            ++releases[cls];
            const bool right = r.corner ? alone.kind != kSnapNone && abs(expected.x - kPictureAt.x - r.target.x) <= 1 &&
                                              abs(expected.y - kPictureAt.y - r.target.y) <= 1
                                        : alone.kind == kSnapNone;
            hits[cls] += right ? 1 : 0;
        }
    }
    for (const char* cls : {"rendered", "compressed", "scaled", "photo", "screen", "flat", "shaded", "texture"}) {
        // Every kind is in the sample: a kind without releases would hold nothing.
        EXPECT_GT(releases[cls], 0) << cls;
        printf("  %-11s %2d releases, %2d within 1 pixel of the corner (quiet areas: not moved)\n", cls, releases[cls],
               hits[cls]);
    }
}

INSTANTIATE_TEST_SUITE_P(Loupe, CSnapEndToEnd, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });
INSTANTIATE_TEST_SUITE_P(Screen, CRealSample, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Frozen" : "Live"; });
