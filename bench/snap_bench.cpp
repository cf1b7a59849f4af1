// Snapping on pictures from real sources (bench/snap-corpus, made by tools/make-snap-corpus.py):
// the detector alone, on the square a release captures, around simulated release points. Prints
// the share of releases 1 to 5 pixels off a true corner that land within a pixel of it (corners
// beside the marker, and corners under the marker's own body, seen unmasked and with the body's
// pixels left out), and the share of releases on flat, shaded and textured areas that move.
// Usage: kowrel_snap_bench CORPUS_FOLDER
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <chrono>
#include <map>
#include <string>
#include <vector>
#include "bench/marker_body.h"
#include "bench/snap_corpus.h"
#include "core/snap_detect.h"

namespace {

const double kPiValue = 3.141592653589793;
const int kVertexDirection = 1;    // a vertex marker's shape as it starts: body below and right of the tip

// A release's offset from the corner, in pixels.
struct COffset {
    int x;
    int y;
};

// The square a release at (x, y) captures; off the picture and, when asked, under the body ignored.
CSnapImage Square(const CSnapImage& picture, int x, int y, bool maskBody)
{
    CSnapImage out;
    ResizeSnapImage(out, kSnapSide, kSnapSide);
    for (int j = 0; j < kSnapSide; ++j) {
        for (int i = 0; i < kSnapSide; ++i) {
            const int px = x - kSnapHalfSide + i, py = y - kSnapHalfSide + j;
            const size_t k = static_cast<size_t>(j * kSnapSide + i);
            // The bounds are tested first, so the picture is read only at places it has. The body
            // test takes the pixel's offset from the release, because the marker's tip lies there.
            if (px < 0 || py < 0 || px >= picture.width || py >= picture.height ||
                (maskBody && OnMarkerBody(kVertexDirection, px - x, py - y))) {
                out.ignore[k] = 1;
            } else {
                out.pixels[k] = picture.pixels[static_cast<size_t>(py * picture.width + px)];
            }
        }
    }
    return out;
}

// Successes among trials. A tally nobody added to keeps count at 0, which Share needs to tell "no
// releases" from 0 %.
struct CTally {
    int hits = 0;
    int count = 0;
    void Add(bool hit)
    {
        hits += hit ? 1 : 0;
        ++count;
    }
};

// The percentage and the number of releases, such as " 75.0 %     4" for 3 hits of 4, or a dash
// for an empty tally, which also avoids dividing by zero.
std::string Share(const CTally& t)
{
    char text[48];
    if (t.count == 0) {
        return "    -        ";
    }
    snprintf(text, sizeof(text), "%5.1f %% %5d", 100.0 * t.hits / t.count, t.count);
    return text;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::string folder = argc > 1 ? Utf8Of(argv[1]) : "snap-corpus";
    CSnapCorpus corpus;
    if (!LoadSnapCorpus(folder, corpus)) {
        return 1;
    }
    const std::vector<std::string>& order = corpus.order;
    std::map<std::string, std::string>& classOf = corpus.classOf;
    std::map<std::string, CSnapImage>& pictures = corpus.pictures;
    const std::vector<CCorpusPoint>& corners = corpus.corners;
    const std::vector<CCorpusPoint>& quiet = corpus.quiet;

    // Releases 1 to 5 pixels off: eight directions beside the marker, and every whole-pixel offset
    // that puts the corner under the marker's body.
    std::vector<COffset> beside, under;
    for (int dir = 0; dir < 8; ++dir) {
        const double a = dir * kPiValue / 4;
        for (int d = 1; d <= 5; ++d) {
            // Rounds to the nearest whole pixel. On a diagonal, d = 1 gives 0.71 and d = 2 gives
            // 1.41 on each axis, both rounding to 1, so (1, 1) is tried twice when it lies beside
            // the body.
            COffset o = {static_cast<int>(floor(d * cos(a) + 0.5)), static_cast<int>(floor(d * sin(a) + 0.5))};
            if (o.x == 0 && o.y == 0) {
                o.x = cos(a) > 0.1 ? 1 : (cos(a) < -0.1 ? -1 : 0);
                o.y = sin(a) > 0.1 ? 1 : (sin(a) < -0.1 ? -1 : 0);
            }
            // The offset runs from the corner to the release, but the body test wants the corner
            // as seen from the tip, hence the minus signs: a release 3 to the right sees its
            // corner at -3.
            if (!OnMarkerBody(kVertexDirection, -o.x, -o.y)) {
                beside.push_back(o);
            }
        }
    }
    for (int dy = -5; dy <= 5; ++dy) {
        for (int dx = -5; dx <= 5; ++dx) {
            const double d = hypot(dx, dy);
            // Leaves out (0, 0), where the release is already on the corner. The slack above 5
            // keeps offsets such as (3, 4), exactly 5 away, whatever the rounding of hypot.
            if (d >= 1 && d <= 5.01 && OnMarkerBody(kVertexDirection, -dx, -dy)) {
                under.push_back({dx, dy});
            }
        }
    }

    std::map<std::string, CTally> visible, covered, coveredMasked, moved;
    CTally allVisible, allCovered, allMasked, allMoved;
    double seconds = 0;
    int calls = 0;
    // Every detector call goes through here, so seconds and calls cover the same releases. The
    // square arrives finished, which keeps the cost of cutting it out of the time.
    auto snap = [&](const CSnapImage& square) {
        const auto t0 = std::chrono::steady_clock::now();
        const CSnapResult r = FindSnapPoint(square, kSnapHalfSide, kSnapHalfSide, kSnapRadius);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++calls;
        return r;
    };
    // Brings the result from the square's coordinates back to the picture's: a result 2 cells left
    // of the centre for a release at 103 means 101. A corner at 100.6 rounds to 101, a hit. The
    // limit holds for each axis, so a diagonal neighbour also counts.
    auto within = [](const CSnapResult& r, int rx, int ry, const CCorpusPoint& c) {
        const int gx = r.x - kSnapHalfSide + rx, gy = r.y - kSnapHalfSide + ry;
        return r.kind != kSnapNone && abs(gx - static_cast<int>(floor(c.x + 0.5))) <= 1 &&
               abs(gy - static_cast<int>(floor(c.y + 0.5))) <= 1;
    };
    for (const CCorpusPoint& c : corners) {
        const CSnapImage& picture = pictures[c.picture];
        const std::string& cls = classOf[c.picture];
        // Rounded just as in within, so a release lies exactly its offset away from the pixel it
        // is judged by.
        const int cx = static_cast<int>(floor(c.x + 0.5)), cy = static_cast<int>(floor(c.y + 0.5));
        for (const COffset& o : beside) {
            const int rx = cx + o.x, ry = cy + o.y;
            const bool hit = within(snap(Square(picture, rx, ry, false)), rx, ry, c);
            visible[cls].Add(hit);
            allVisible.Add(hit);
            // Faint corners are counted a second time under a name of their own, besides their
            // class; the overall tally gets each release once.
            if (c.faint) {
                visible["faint"].Add(hit);
            }
        }
        for (const COffset& o : under) {
            const int rx = cx + o.x, ry = cy + o.y;
            const bool hit = within(snap(Square(picture, rx, ry, false)), rx, ry, c);
            covered[cls].Add(hit);
            allCovered.Add(hit);
            if (c.faint) {
                covered["faint"].Add(hit);
            }
            // The same release again with the body's pixels ignored, so the two columns differ by
            // the mask alone and have equal counts.
            const bool masked = within(snap(Square(picture, rx, ry, true)), rx, ry, c);
            coveredMasked[cls].Add(masked);
            allMasked.Add(masked);
            if (c.faint) {
                coveredMasked["faint"].Add(masked);
            }
        }
    }
    for (const CCorpusPoint& q : quiet) {
        // The cast drops the fraction, where corners are rounded: 10.7 becomes 10.
        const int rx = static_cast<int>(q.x), ry = static_cast<int>(q.y);
        // Any feature found counts as a move, wherever in the square it lies.
        const bool move = snap(Square(pictures[q.picture], rx, ry, false)).kind != kSnapNone;
        moved[classOf[q.picture]].Add(move);
        // The same map also holds a tally per picture under its name, read by the list of shaded
        // and textured pictures at the end. A picture named like a class would mix the two.
        moved[q.picture].Add(move);
        allMoved.Add(move);
    }

    printf("Snapping on %zu pictures (%zu true corners, %zu quiet release points), square %d x %d, radius %d\n",
           order.size(), corners.size(), quiet.size(), kSnapSide, kSnapSide, kSnapRadius);
    printf("Releases 1-5 px off a corner landing within 1 px of it (share, releases):\n");
    printf("  %-11s %-15s %-15s %-15s\n", "class", "beside", "under body", "under, masked");
    // A fixed list, so the rows keep their order. The lookup creates an empty tally for a class
    // without releases, which prints as a dash.
    for (const char* cls : {"rendered", "compressed", "scaled", "photo", "screen"}) {
        printf("  %-11s %-15s %-15s %-15s\n", cls, Share(visible[cls]).c_str(), Share(covered[cls]).c_str(),
               Share(coveredMasked[cls]).c_str());
    }
    printf("  %-11s %-15s %-15s %-15s\n", "all", Share(allVisible).c_str(), Share(allCovered).c_str(),
           Share(allMasked).c_str());
    printf("  %-11s %-15s %-15s %-15s  (of the screenshots: light lines beside dark borders)\n", "faint",
           Share(visible["faint"]).c_str(), Share(covered["faint"]).c_str(), Share(coveredMasked["faint"]).c_str());
    printf("  (under body: the picture seen without the marker, as when it steps aside; masked: the body's\n"
           "   pixels left out, as when it cannot)\n");
    printf("Releases on areas without a corner or edge that move the marker (share, releases):\n");
    for (const char* cls : {"flat", "shaded", "texture"}) {
        printf("  %-11s %s\n", cls, Share(moved[cls]).c_str());
    }
    for (const std::string& name : order) {
        const std::string& cls = classOf[name];
        if (cls == "texture" || cls == "shaded") {
            printf("    %-20s %s\n", name.c_str(), Share(moved[name]).c_str());
        }
    }
    printf("  %-11s %s\n", "all", Share(allMoved).c_str());
    printf("Detector time: %.3f ms per release (%d releases)\n", calls ? 1000 * seconds / calls : 0.0, calls);
    return 0;
}
