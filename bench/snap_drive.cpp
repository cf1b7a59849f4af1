// Snapping end to end on pictures from real sources (bench/snap-corpus), as a user drives it: each
// picture shown at (560, 420) in a window of this program, vertex C dragged with the real mouse and
// released 80 ms after its last move, with the program's defaults (loupe and triangle shown). Three
// pictures of each kind, four corners of each: eight directions beside the marker at 1 to 5 pixels
// and three offsets that put the corner under its body; and release points on flat, shaded and
// textured areas. Prints each kind's share within 1 pixel of the corner, and of quiet releases that
// moved, beside its target and beside the share of the detector alone at the same points (a
// release at rest, with nothing of Kowrel over the picture); a share short of its target, or a kind
// without releases, fails. Run live and on a frozen screen (F3 once each picture is shown), where
// every share must also reach the detector's alone. Run by bench/run (about two minutes each under
// Wine); built from the tests' support code.
#include <windows.h>
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include "bench/marker_body.h"
#include "app/freeze_screen.h"
#include "bench/snap_corpus.h"
#include "core/snap_detect.h"
#include "core/view.h"
#include "marker/snap_release.h"
#include "support/snap_driving.h"
#include "support/snap_pictures.h"

namespace {

const double kPiValue = 3.141592653589793;

struct CShare {
    int hits = 0;
    int count = 0;
    void Add(bool hit)
    {
        hits += hit ? 1 : 0;
        ++count;
    }
    double Percent() const { return count ? 100.0 * hits / count : 0; }
};

// The targets: of releases 1 to 5 pixels off a visible corner at least 90 % within a pixel of it,
// where the corner lies under the marker's body at least 80 %, on each kind of picture alike;
// screenshots 85 % beside (most of their misses land on a nearer corner, a letter's or a dotted
// line's, which the list of true corners leaves out); quiet areas move the marker at most once in
// ten releases.
struct CTarget {
    const char* kind;
    double beside;
    double under;
};
const CTarget kCornerTargets[] = {
    {"rendered", 90, 80}, {"compressed", 90, 80}, {"scaled", 90, 80}, {"photo", 90, 80},
    {"screen", 85, 80},   {"all", 90, 80},
};
const char* const kQuietKinds[] = {"flat", "shaded", "texture"};
const double kMostMoved = 10;

// Where the detector alone puts a release at (x, y) of a picture: the feature of the capture
// square there.
POINT AloneAt(const CSnapImage& picture, int x, int y)
{
    const CSnapResult found = FindSnapPoint(CaptureSquare(picture, x, y), kSnapHalfSide, kSnapHalfSide, kSnapRadius);
    if (found.kind == kSnapNone) {
        return {x, y};
    }
    return {x + found.x - kSnapHalfSide, y + found.y - kSnapHalfSide};
}

class CSnapShares : public CSnapDriving, public ::testing::WithParamInterface<bool> {};

std::string ShareText(const CShare& s)
{
    char text[48];
    if (s.count == 0) {
        return "no releases   ";
    }
    snprintf(text, sizeof(text), "%5.1f %% of %3d", s.Percent(), s.count);
    return text;
}

} // namespace

TEST_P(CSnapShares, SharesOnPicturesFromRealSourcesWithQuickReleases)
{
    const bool frozen = GetParam();
    CSnapCorpus corpus;
    ASSERT_TRUE(LoadSnapCorpus(KOWREL_SNAP_CORPUS, corpus));
    StartWithMarkers(true);
    CTen& c = g_view.vertex[2];
    const POINT at = {560, 420};
    const POINT kParking = {150, 420};    // on the bare desktop, far left of the pictures
    std::map<std::string, CShare> beside, under, moved;
    std::map<std::string, CShare> aloneBeside, aloneUnder, aloneMoved;
    std::vector<double> snapMs;
    std::map<std::string, int> shown;
    const DWORD began = GetTickCount();
    for (const std::string& name : corpus.order) {
        const std::string& cls = corpus.classOf[name];
        if (shown[cls] >= 3) {
            continue;
        }
        ++shown[cls];
        // C, its loupe and the triangle's sides leave the picture's place before it is shown: the
        // last release may have left them over its middle. The screen is live meanwhile.
        if (ScreenFrozen()) {
            SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);
        }
        DragAndRelease(c, kParking);
        ASSERT_FALSE(HasFatalFailure());
        const CSnapImage& picture = corpus.pictures[name];
        picture_.reset(new CPictureWindow(at.x, at.y, picture));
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
                if (!OnMarkerBody(c.muki, -o.x, -o.y)) {
                    releases.push_back({o, false});
                }
            }
            int found = 0;
            for (int d = 2; d <= 5 && found < 3; ++d) {
                for (int dy = -d; dy <= d && found < 3; ++dy) {
                    for (int dx = -d; dx <= d && found < 3; ++dx) {
                        if (std::max(abs(dx), abs(dy)) == d && hypot(dx, dy) <= 5 && OnMarkerBody(c.muki, -dx, -dy) &&
                            (dx + dy + d) % 3 == 0) {
                            releases.push_back({{dx, dy}, true});
                            ++found;
                        }
                    }
                }
            }
            for (const auto& r : releases) {
                DragAndRelease(c, {corner.x + r.first.x, corner.y + r.first.y});
                ASSERT_FALSE(HasFatalFailure());
                snapMs.push_back(LastSnapMilliseconds());
                const bool hit = abs(c.pointX - corner.x) <= 1 && abs(c.pointY - corner.y) <= 1;
                (r.second ? under : beside)[cls].Add(hit);
                (r.second ? under : beside)["all"].Add(hit);
                const POINT alone = AloneAt(picture, corner.x - at.x + r.first.x, corner.y - at.y + r.first.y);
                const bool aloneHit = abs(alone.x + at.x - corner.x) <= 1 && abs(alone.y + at.y - corner.y) <= 1;
                (r.second ? aloneUnder : aloneBeside)[cls].Add(aloneHit);
                (r.second ? aloneUnder : aloneBeside)["all"].Add(aloneHit);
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
            ASSERT_FALSE(HasFatalFailure());
            moved[cls].Add(c.pointX != release.x || c.pointY != release.y);
            const POINT alone = AloneAt(picture, release.x - at.x, release.y - at.y);
            aloneMoved[cls].Add(alone.x != release.x - at.x || alone.y != release.y - at.y);
        }
        ASSERT_EQ(frozen, ScreenFrozen()) << name;
    }
    if (ScreenFrozen()) {
        SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);
    }
    std::sort(snapMs.begin(), snapMs.end());
    printf("Snapping end to end on bench/snap-corpus (3 pictures of each kind, 4 corners each), loupe and\n"
           "triangle shown, released 80 ms after the last move%s, %.0f s; release to snapped: median %.1f ms:\n",
           frozen ? ", the screen frozen" : "", (GetTickCount() - began) / 1000.0,
           snapMs.empty() ? 0.0 : snapMs[snapMs.size() / 2]);
    printf("  %-11s %-16s %-8s %-7s %-16s %-8s %-7s\n", "kind", "beside", "target", "alone", "under body", "target",
           "alone");
    for (const CTarget& t : kCornerTargets) {
        // Frozen, a quick release also reaches the detector's share alone, as a release at rest.
        const bool meets = beside[t.kind].count > 0 && under[t.kind].count > 0 &&
                           beside[t.kind].Percent() >= t.beside && under[t.kind].Percent() >= t.under &&
                           (!frozen || (beside[t.kind].hits >= aloneBeside[t.kind].hits &&
                                        under[t.kind].hits >= aloneUnder[t.kind].hits));
        printf("  %-11s %-16s >= %2.0f %%  %5.1f %%  %-16s >= %2.0f %%  %5.1f %%  %s\n", t.kind,
               ShareText(beside[t.kind]).c_str(), t.beside, aloneBeside[t.kind].Percent(),
               ShareText(under[t.kind]).c_str(), t.under, aloneUnder[t.kind].Percent(), meets ? "meets" : "SHORT");
        EXPECT_TRUE(meets) << t.kind;
    }
    printf("  %-11s %-16s %-8s %-7s\n", "quiet area", "moved", "target", "alone");
    for (const char* kind : kQuietKinds) {
        const bool meets = moved[kind].count > 0 && moved[kind].Percent() <= kMostMoved;
        printf("  %-11s %-16s <= %2.0f %%  %5.1f %%  %s\n", kind, ShareText(moved[kind]).c_str(), kMostMoved,
               aloneMoved[kind].Percent(), meets ? "meets" : "SHORT");
        EXPECT_TRUE(meets) << kind;
    }
}

INSTANTIATE_TEST_SUITE_P(Screen, CSnapShares, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Frozen" : "Live"; });
