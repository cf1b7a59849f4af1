// Snapping end to end with the program's defaults (loupe and triangle shown, snapping on) and with
// the loupe off: a picture of a filled triangle, a 1-pixel outlined triangle and a "+", a "T" and
// an "L" of 1- and 2-pixel lines in a window of the test program; a marker dragged with the real
// mouse, released 80 ms after its last move from eight directions 1 to 5 pixels off each corner,
// lands exactly on it. Among the releases: the corner under the marker's own body, where the
// loupe has just been.
#include <windows.h>
#include <gtest/gtest.h>
#include <math.h>
#include <algorithm>
#include <stdio.h>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "bench/snap_corpus.h"
#include "core/marker_shape_table.h"
#include "core/view.h"
#include "app/freeze_screen.h"
#include "marker/snap_release.h"
#include "support/panel_fixture.h"
#include "support/picture_window.h"
#include "support/snap_pictures.h"

namespace {

const double kPiValue = 3.141592653589793;
const int kPictureWidth = 1000;
const int kPictureHeight = 640;

// The filled triangle, in screen pixels (the picture window starts at the screen's corner).
const CPicturePoint kFilled[3] = {{650, 550}, {950, 520}, {700, 260}};
const CPicturePoint kOutlined[3] = {{80, 420}, {260, 470}, {130, 600}};

struct CFeature {
    std::string name;
    POINT pixel;    // where snapping must land
};

// Lines `width` pixels wide: columns [x, x + width) from y0 to y1, rows [y, y + width) from x0 to x1.
void Upright(CSnapImage& image, int x, int width, int y0, int y1)
{
    for (int y = y0; y <= y1; ++y) {
        for (int i = 0; i < width; ++i) {
            image.pixels[static_cast<size_t>(y * image.width + x + i)] = Grey(0);
        }
    }
}

void Across(CSnapImage& image, int y, int width, int x0, int x1)
{
    for (int x = x0; x <= x1; ++x) {
        for (int i = 0; i < width; ++i) {
            image.pixels[static_cast<size_t>((y + i) * image.width + x)] = Grey(0);
        }
    }
}

// The picture and its features. For lines, where their centre lines meet: a centre between two
// pixels gives the lower or the right one.
CSnapImage Picture(std::vector<CFeature>& features)
{
    CSnapImage image = FlatPicture(kPictureWidth, kPictureHeight, Grey(255));
    FillConvex(image, {kFilled[0], kFilled[1], kFilled[2]}, Grey(0), false);
    for (int i = 0; i < 3; ++i) {
        DrawLine(image, kOutlined[i], kOutlined[(i + 1) % 3], Grey(0), false);
    }
    const char* filledNames[3] = {"filled triangle (650, 550)", "filled triangle (950, 520)",
                                  "filled triangle (700, 260)"};
    const char* outlinedNames[3] = {"outlined triangle (80, 420)", "outlined triangle (260, 470)",
                                    "outlined triangle (130, 600)"};
    for (int i = 0; i < 3; ++i) {
        features.push_back({filledNames[i], {static_cast<LONG>(kFilled[i].x), static_cast<LONG>(kFilled[i].y)}});
        features.push_back({outlinedNames[i], {static_cast<LONG>(kOutlined[i].x), static_cast<LONG>(kOutlined[i].y)}});
    }
    const int n = 30;
    for (int w = 1; w <= 2; ++w) {
        const int top = w == 1 ? 40 : 140;
        const LONG half = w / 2;    // the lower or right of the two middle pixels
        // "+" at (470, top + 30), "T" (stem down) at (620, top + 30), "L" (arms up and right) at (770, top + 60).
        Upright(image, 470, w, top, top + 60);
        Across(image, top + 30, w, 440, 500);
        Across(image, top + 30, w, 590, 650);
        Upright(image, 620, w, top + 30, top + 60);
        Upright(image, 770, w, top + 60 - n, top + 60 + w - 1);
        Across(image, top + 60, w, 770, 770 + n);
        const std::string lines = w == 1 ? " of 1-pixel lines" : " of 2-pixel lines";
        features.push_back({"+" + lines, {470 + half, top + 30 + half}});
        features.push_back({"T" + lines, {620 + half, top + 30 + half}});
        features.push_back({"L" + lines, {770 + half, top + 60 + half}});
    }
    return image;
}

// Releases 1 to 5 pixels off, from eight directions (rounded to whole pixels).
std::vector<POINT> Offsets()
{
    std::vector<POINT> out;
    for (int dir = 0; dir < 8; ++dir) {
        const double a = dir * kPiValue / 4;
        for (int d = 1; d <= 5; ++d) {
            POINT p = {static_cast<LONG>(floor(d * cos(a) + 0.5)), static_cast<LONG>(floor(d * sin(a) + 0.5))};
            if (p.x == 0 && p.y == 0) {
                p.x = cos(a) > 0.1 ? 1 : (cos(a) < -0.1 ? -1 : 0);
                p.y = sin(a) > 0.1 ? 1 : (sin(a) < -0.1 ? -1 : 0);
            }
            out.push_back(p);
        }
    }
    return out;
}

struct CRealShares;

// The panel and markers as the case of the filled triangle has them, snapping on, the panel beside
// the pictures.
class CSnapDriving : public CPanelTest {
protected:
    void StartWithMarkers(bool loupe)
    {
        WriteTestIni(std::string("[Kowrel]\r\nSnap=1\r\nLoupe=") + (loupe ? "1" : "0") +
                     "\r\n[ModelA]\r\nPointX=100\r\nPointY=100\r\n[ModelB]\r\nPointX=200\r\nPointY=100\r\n"
                     "[VertexA]\r\nPointX=300\r\nPointY=300\r\n[VertexB]\r\nPointX=400\r\nPointY=330\r\n"
                     "[VertexC]\r\nPointX=340\r\nPointY=420\r\n[Frame Section]\r\nIchiX=1020\r\nIchiY=700\r\n");
        Start();
        ASSERT_TRUE(g_view.snap);
        ASSERT_EQ(loupe, g_view.loupe);
        ASSERT_TRUE(g_view.outline);
    }

    // Drags the marker with the real mouse, through a few moves, so that its tip is at `tip`,
    // and releases the button 80 ms after the last move.
    void DragAndRelease(CTen& ten, POINT tip)
    {
        const POINT body = FreeBodyPoint(ten);
        const int dx = tip.x - ten.pointX;
        const int dy = tip.y - ten.pointY;
        MoveCursor(body.x, body.y);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(PumpPanel([&] { return ten.dragMode == 2; }));
        for (int step = 1; step <= 4; ++step) {
            MoveCursor(body.x + dx * step / 4, body.y + dy * step / 4);
        }
        const DWORD moved = GetTickCount();
        ASSERT_TRUE(PumpPanel([&] { return ten.pointX == tip.x && ten.pointY == tip.y; }));
        PumpPanel([&] { return GetTickCount() - moved >= 80; });
        MouseButton(MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(PumpPanel([&] { return ten.dragMode == 0 && GetAsyncKeyState(VK_LBUTTON) >= 0; }));
        ASSERT_TRUE(PumpPanel([] { return !SnapPending(); }));
    }

    void RealPictures(bool frozen, CRealShares& shares);

    std::unique_ptr<CPictureWindow> picture_;
};

class CSnapEndToEnd : public CSnapDriving, public ::testing::WithParamInterface<bool> {
protected:
    void StartOverThePicture()
    {
        StartWithMarkers(GetParam());
        picture_.reset(new CPictureWindow(0, 0, Picture(features_)));
        ASSERT_TRUE(picture_->hwnd);
        // Kowrel's windows stay in front of the picture, in its place; the panel lies beside it.
        ASSERT_TRUE(PumpPanel([&] {
            return picture_->Shows(470, 69) && picture_->Shows(469, 70) && picture_->Shows(700, 260) &&
                   picture_->Shows(699, 260) && picture_->Shows(5, 630);
        }));
        RECT panel;
        GetWindowRect(g_hPanel, &panel);
        ASSERT_TRUE(panel.left >= kPictureWidth || panel.top >= kPictureHeight);
    }

    std::vector<CFeature> features_;
};

// Whether the point (dx, dy) from the tip lies on the body of a marker turned to `muki`.
bool OnBody(int muki, double dx, double dy)
{
    const CShapeRow& row = ShapeRowFor(muki);
    auto inside = [&](const std::vector<double>& xs, const std::vector<double>& ys) {
        bool in = false;
        for (size_t i = 0, j = xs.size() - 1; i < xs.size(); j = i++) {
            if ((ys[i] > dy) != (ys[j] > dy) && dx < (xs[j] - xs[i]) * (dy - ys[i]) / (ys[j] - ys[i]) + xs[i]) {
                in = !in;
            }
        }
        return in;
    };
    std::vector<double> tx, ty, cx, cy;
    for (const POINT& p : row.p) {
        tx.push_back(p.x);
        ty.push_back(p.y);
    }
    for (const POINT& o : kDiscOffsets) {
        cx.push_back(row.label.x + o.x);
        cy.push_back(row.label.y + o.y);
    }
    return inside(tx, ty) || inside(cx, cy);
}

struct CShare {
    int hits = 0;
    int count = 0;
    double Percent() const { return count ? 100.0 * hits / count : 0; }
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

TEST_P(CSnapEndToEnd, EveryCornerFromEightDirectionsAtOneToFivePixels)
{
    StartOverThePicture();
    CTen& c = g_view.vertex[2];
    for (const CFeature& f : features_) {
        for (const POINT& o : Offsets()) {
            const POINT release = {f.pixel.x + o.x, f.pixel.y + o.y};
            DragAndRelease(c, release);
            EXPECT_TRUE(c.pointX == f.pixel.x && c.pointY == f.pixel.y)
                << f.name << " at (" << f.pixel.x << ", " << f.pixel.y << "), released at +(" << o.x << ", " << o.y
                << "): landed on (" << c.pointX << ", " << c.pointY << ")";
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

namespace {

// Where the detector alone puts a release at (x, y) of a picture: the feature of the capture
// square around it, as a release with nothing of Kowrel over the picture and the screen at rest.
POINT RestedLanding(const CSnapImage& picture, POINT at, POINT release)
{
    const int x = release.x - at.x;
    const int y = release.y - at.y;
    const CSnapResult found = FindSnapPoint(CaptureSquare(picture, x, y), kSnapHalfSide, kSnapHalfSide, kSnapRadius);
    if (found.kind == kSnapNone) {
        return release;
    }
    return {release.x + found.x - kSnapHalfSide, release.y + found.y - kSnapHalfSide};
}

// Shares of releases within a pixel of their corner, by kind of picture: the marker's own (quick
// releases with the real mouse) and the detector's alone at the same points (rested).
struct CRealShares {
    std::map<std::string, CShare> beside, under, moved;
    std::map<std::string, CShare> restedBeside, restedUnder, restedMoved;
    std::vector<double> snapMs;    // release to snapped, for the releases near corners
};

void Count(std::map<std::string, CShare>& shares, const std::string& cls, bool hit)
{
    for (const std::string& key : {cls, std::string("all")}) {
        shares[key].hits += hit ? 1 : 0;
        ++shares[key].count;
    }
}

} // namespace

// Pictures from bench/snap-corpus shown at (560, 420), vertex C dragged with the defaults and
// released 80 ms after its last move: a few pictures of each kind, a few corners of each, eight
// directions beside the marker at 1 to 5 pixels and three offsets that put the corner under its
// body; and release points on flat, shaded and textured areas. Frozen, each picture is frozen once
// it is shown (F3) and the screen is live again before the next.
void CSnapDriving::RealPictures(bool frozen, CRealShares& shares)
{
    CSnapCorpus corpus;
    ASSERT_TRUE(LoadSnapCorpus(KOWREL_SNAP_CORPUS, corpus));
    StartWithMarkers(true);
    CTen& c = g_view.vertex[2];
    const POINT at = {560, 420};
    const POINT kParking = {150, 420};    // on the bare desktop, far left of the pictures
    std::map<std::string, int> shown;
    for (const std::string& name : corpus.order) {
        const std::string& cls = corpus.classOf[name];
        if (shown[cls] >= 3) {
            continue;
        }
        ++shown[cls];
        // C, its loupe and the triangle's sides leave the picture's place before it is shown: the
        // last release may have left them over its middle.
        if (ScreenFrozen()) {
            SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);
        }
        DragAndRelease(c, kParking);
        if (HasFatalFailure()) {
            return;
        }
        const CSnapImage& image = corpus.pictures[name];
        picture_.reset(new CPictureWindow(at.x, at.y, image));
        ASSERT_TRUE(PumpPanel([&] { return picture_->Shows(picture_->picture.width / 2, picture_->picture.height / 2); },
                              5000));
        if (frozen) {
            SetForegroundWindow(g_hPanel);
            PumpPanel([] { return GetForegroundWindow() == g_hPanel; }, 2000);
            PressKey(VK_F3);
            ASSERT_TRUE(PumpPanel([] { return ScreenFrozen(); }));
        }
        int used = 0;
        for (const CCorpusPoint& k : corpus.corners) {
            if (k.picture != name || used >= 4) {
                continue;
            }
            ++used;
            const POINT corner = {at.x + static_cast<LONG>(floor(k.x + 0.5)), at.y + static_cast<LONG>(floor(k.y + 0.5))};
            std::vector<std::pair<POINT, bool>> releases;
            for (int dir = 0; dir < 8; ++dir) {
                const double a = dir * kPiValue / 4;
                const int d = 1 + (dir + used) % 5;
                POINT o = {static_cast<LONG>(floor(d * cos(a) + 0.5)), static_cast<LONG>(floor(d * sin(a) + 0.5))};
                if (!OnBody(c.muki, -o.x, -o.y)) {
                    releases.push_back({o, false});
                }
            }
            int found = 0;
            for (int d = 2; d <= 5 && found < 3; ++d) {
                for (int dy = -d; dy <= d && found < 3; ++dy) {
                    for (int dx = -d; dx <= d && found < 3; ++dx) {
                        if (std::max(abs(dx), abs(dy)) == d && hypot(dx, dy) <= 5 && OnBody(c.muki, -dx, -dy) &&
                            (dx + dy + d) % 3 == 0) {
                            releases.push_back({{dx, dy}, true});
                            ++found;
                        }
                    }
                }
            }
            for (const auto& r : releases) {
                const POINT release = {corner.x + r.first.x, corner.y + r.first.y};
                DragAndRelease(c, release);
                if (HasFatalFailure()) {
                    return;
                }
                const bool hit = abs(c.pointX - corner.x) <= 1 && abs(c.pointY - corner.y) <= 1;
                shares.snapMs.push_back(LastSnapMilliseconds());
                const POINT rested = RestedLanding(image, at, release);
                const bool restedHit = abs(rested.x - corner.x) <= 1 && abs(rested.y - corner.y) <= 1;
                Count(r.second ? shares.under : shares.beside, cls, hit);
                Count(r.second ? shares.restedUnder : shares.restedBeside, cls, restedHit);
            }
        }
        int points = 0;
        for (const CCorpusPoint& q : corpus.quiet) {
            if (q.picture != name || points >= 10) {
                continue;
            }
            ++points;
            const POINT release = {at.x + static_cast<LONG>(q.x), at.y + static_cast<LONG>(q.y)};
            DragAndRelease(c, release);
            if (HasFatalFailure()) {
                return;
            }
            const POINT rested = RestedLanding(image, at, release);
            Count(shares.moved, cls, c.pointX != release.x || c.pointY != release.y);
            Count(shares.restedMoved, cls, rested.x != release.x || rested.y != release.y);
        }
        EXPECT_EQ(frozen, ScreenFrozen()) << name;
    }
    if (ScreenFrozen()) {
        SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);
    }
    printf("End to end, loupe and triangle shown, released 80 ms after the last move%s, beside the detector alone "
           "at the same points (rested):\n",
           frozen ? ", the screen frozen" : "");
    for (const char* cls : {"rendered", "compressed", "scaled", "photo", "screen", "all"}) {
        printf("  %-11s beside %5.1f %% of %4d (rested %5.1f %%)   under body %5.1f %% of %4d (rested %5.1f %%)\n", cls,
               shares.beside[cls].Percent(), shares.beside[cls].count, shares.restedBeside[cls].Percent(),
               shares.under[cls].Percent(), shares.under[cls].count, shares.restedUnder[cls].Percent());
    }
    for (const char* cls : {"flat", "shaded", "texture", "all"}) {
        printf("  %-11s moved %5.1f %% of %4d (rested %5.1f %%)\n", cls, shares.moved[cls].Percent(),
               shares.moved[cls].count, shares.restedMoved[cls].Percent());
    }
    std::vector<double> ms = shares.snapMs;
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        printf("  release to snapped: median %.1f ms, 90th percentile %.1f ms\n", ms[ms.size() / 2],
               ms[ms.size() * 9 / 10]);
    }
}

// Prints the shares, and holds them to the targets.
TEST_F(CSnapDriving, PicturesFromRealSourcesWithQuickReleases)
{
    CRealShares shares;
    RealPictures(false, shares);
    if (HasFatalFailure()) {
        return;
    }
    // Each kind of picture alike; the screenshots are held only within the whole.
    for (const char* cls : {"rendered", "compressed", "scaled", "photo", "all"}) {
        EXPECT_GE(shares.beside[cls].Percent(), 90.0) << cls << " beside";
        EXPECT_GE(shares.under[cls].Percent(), 80.0) << cls << " under the body";
    }
    for (const char* cls : {"flat", "shaded", "texture"}) {
        EXPECT_LE(shares.moved[cls].Percent(), 10.0) << cls << " moved";
    }
}

// The same releases on a frozen screen: the snap reads the still, which holds nothing of Kowrel
// and does not change, so a quick release lands where the detector alone puts it, under the
// marker's body too.
TEST_F(CSnapDriving, PicturesFromRealSourcesFrozenReachTheRestedShares)
{
    CRealShares shares;
    RealPictures(true, shares);
    if (HasFatalFailure()) {
        return;
    }
    for (const char* cls : {"rendered", "compressed", "scaled", "photo", "screen", "all"}) {
        EXPECT_GE(shares.beside[cls].hits, shares.restedBeside[cls].hits) << cls << " beside";
        EXPECT_GE(shares.under[cls].hits, shares.restedUnder[cls].hits) << cls << " under the body";
    }
    for (const char* cls : {"flat", "shaded", "texture"}) {
        EXPECT_LE(shares.moved[cls].hits, shares.restedMoved[cls].hits) << cls << " moved";
    }
}

INSTANTIATE_TEST_SUITE_P(Loupe, CSnapEndToEnd, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });
