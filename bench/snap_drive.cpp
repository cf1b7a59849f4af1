// Snapping end to end on pictures from real sources (bench/snap-corpus), as a user drives it: each
// picture shown at (560, 420) in a window of this program, vertex C dragged with the real mouse and
// released 80 ms after its last move, with the program's defaults (loupe and triangle shown). Three
// pictures of each kind, four corners of each: eight directions beside the marker at 1 to 5 pixels
// and three offsets that put the corner under its body; and release points on flat, shaded and
// textured areas. Prints each kind's share within 1 pixel of the corner, and of quiet releases that
// moved, beside its target; a share short of its target, or a kind without releases, fails.
// Run by bench/run (about two minutes under Wine); built from the tests' support code.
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
#include "bench/snap_corpus.h"
#include "core/view.h"
#include "support/snap_driving.h"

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

TEST_F(CSnapDriving, SharesOnPicturesFromRealSourcesWithQuickReleases)
{
    CSnapCorpus corpus;
    ASSERT_TRUE(LoadSnapCorpus(KOWREL_SNAP_CORPUS, corpus));
    StartWithMarkers(true);
    CTen& c = g_view.vertex[2];
    const POINT at = {560, 420};
    const POINT kParking = {150, 420};    // on the bare desktop, far left of the pictures
    std::map<std::string, CShare> beside, under, moved;
    std::map<std::string, int> shown;
    const DWORD began = GetTickCount();
    for (const std::string& name : corpus.order) {
        const std::string& cls = corpus.classOf[name];
        if (shown[cls] >= 3) {
            continue;
        }
        ++shown[cls];
        // C, its loupe and the triangle's sides leave the picture's place before it is shown: the
        // last release may have left them over its middle.
        DragAndRelease(c, kParking);
        ASSERT_FALSE(HasFatalFailure());
        picture_.reset(new CPictureWindow(at.x, at.y, corpus.pictures[name]));
        ASSERT_TRUE(PumpPanel([&] { return picture_->Shows(picture_->picture.width / 2, picture_->picture.height / 2); },
                              5000));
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
                const bool hit = abs(c.pointX - corner.x) <= 1 && abs(c.pointY - corner.y) <= 1;
                (r.second ? under : beside)[cls].Add(hit);
                (r.second ? under : beside)["all"].Add(hit);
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
        }
    }
    printf("Snapping end to end on bench/snap-corpus (3 pictures of each kind, 4 corners each), loupe and\n"
           "triangle shown, released 80 ms after the last move, %.0f s:\n",
           (GetTickCount() - began) / 1000.0);
    printf("  %-11s %-16s %-8s %-16s %-8s\n", "kind", "beside", "target", "under body", "target");
    for (const CTarget& t : kCornerTargets) {
        const bool meets = beside[t.kind].count > 0 && under[t.kind].count > 0 &&
                           beside[t.kind].Percent() >= t.beside && under[t.kind].Percent() >= t.under;
        printf("  %-11s %-16s >= %2.0f %%  %-16s >= %2.0f %%  %s\n", t.kind, ShareText(beside[t.kind]).c_str(), t.beside,
               ShareText(under[t.kind]).c_str(), t.under, meets ? "meets" : "SHORT");
        EXPECT_TRUE(meets) << t.kind;
    }
    printf("  %-11s %-16s %-8s\n", "quiet area", "moved", "target");
    for (const char* kind : kQuietKinds) {
        const bool meets = moved[kind].count > 0 && moved[kind].Percent() <= kMostMoved;
        printf("  %-11s %-16s <= %2.0f %%  %s\n", kind, ShareText(moved[kind]).c_str(), kMostMoved,
               meets ? "meets" : "SHORT");
        EXPECT_TRUE(meets) << kind;
    }
}
