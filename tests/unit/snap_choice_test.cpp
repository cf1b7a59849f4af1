// Which corner a release takes where several lie within reach: the nearest one, and the borders of
// an interface drawn as nested lines of several tones.
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include "core/snap_detect.h"
#include "support/snap_pictures.h"

namespace {

const int kMid = kSnapHalfSide;

// Release offsets 1 to 5 pixels off a corner, all around it.
const int kAround[][2] = {
    {-3, -3}, {3, -2}, {-1, 0}, {0, 1}, {4, 3}, {-5, 0}, {2, 4}, {-2, -4}, {0, -5}, {5, 0}, {1, 1}, {-4, 2},
};

// Fills the pixels x0..x1, y0..y1 (inclusive) with one colour.
void FillBox(CSnapImage& image, int x0, int y0, int x1, int y1, uint32_t colour)
{
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (x >= 0 && y >= 0 && x < image.width && y < image.height) {
                image.pixels[static_cast<size_t>(y * image.width + x)] = colour;
            }
        }
    }
}

std::string Where(const char* what, int rx, int ry, const CSnapResult& r)
{
    char text[200];
    snprintf(text, sizeof(text), "%s, released at (%d, %d): kind %d at (%d, %d)", what, rx, ry, r.kind, r.x, r.y);
    return text;
}

} // namespace

// A faint corner next to the release wins over a strong one a few pixels farther: the user
// released at the faint one. Each corner is taken from its own side.
TEST(SnapChoice, TheNearestCornerWinsOverAStrongerOneFarther)
{
    struct CCase {
        const char* what;
        uint32_t faint;
    };
    const CCase cases[] = {{"light grey square", Grey(215)}, {"pale blue square", Rgb(200, 220, 250)}};
    for (const CCase& c : cases) {
        CSnapImage image = FlatPicture(kSnapSide, kSnapSide, Grey(255));
        // The faint square ends at (kMid, kMid); the black one starts five pixels right and one down.
        FillBox(image, kMid - 25, kMid - 25, kMid, kMid, c.faint);
        FillBox(image, kMid + 5, kMid + 1, kMid + 30, kMid + 30, Grey(0));
        const int nearFaint[][2] = {{-1, 0}, {0, -1}, {1, 0}, {1, -1}, {0, 1}, {-2, -2}, {2, -1}, {-3, 0}};
        for (const auto& o : nearFaint) {
            const CSnapResult r = FindSnapPoint(image, kMid + o[0], kMid + o[1], kSnapRadius);
            EXPECT_TRUE(r.kind == kSnapCorner && r.x == kMid && r.y == kMid)
                << Where(c.what, kMid + o[0], kMid + o[1], r);
        }
        const int nearBlack[][2] = {{4, 1}, {5, 2}, {6, 0}, {7, 3}};
        for (const auto& o : nearBlack) {
            const CSnapResult r = FindSnapPoint(image, kMid + o[0], kMid + o[1], kSnapRadius);
            EXPECT_TRUE(r.kind == kSnapCorner && r.x == kMid + 5 && r.y == kMid + 1)
                << Where("black square", kMid + o[0], kMid + o[1], r);
        }
    }
}

// The borders of interface controls: one-pixel lines of several tones side by side, each turning
// a right angle a pixel inside the other. A release near them lands on one of the two turns (a
// pixel apart, either is right), however the darker lines beside them pull the general fit.
TEST(SnapChoice, NestedBordersOfAnInterfaceGiveTheirOwnTurn)
{
    struct CCase {
        const char* what;
        uint32_t outside, outer, inner, inside;
    };
    const CCase cases[] = {
        {"sunken: dark then mid grey", Grey(128), Grey(106), Grey(166), Grey(245)},
        {"raised: light then mid grey", Grey(64), Grey(227), Grey(166), Grey(212)},
        {"teal frame round grey", Grey(255), Rgb(0, 128, 128), Grey(192), Grey(192)},
        {"light line beside dark", Grey(0), Grey(174), Grey(255), Grey(255)},
    };
    for (const CCase& c : cases) {
        for (int turn = 0; turn < 4; ++turn) {
            // Drawn with the turns at (kMid + 1, kMid + 1) and (kMid, kMid), arms up and left, then
            // mirrored so that every corner of a control is tried.
            CSnapImage drawn = FlatPicture(kSnapSide, kSnapSide, c.outside);
            FillBox(drawn, 0, 0, kMid + 1, kMid + 1, c.outer);
            FillBox(drawn, 0, 0, kMid, kMid, c.inner);
            FillBox(drawn, 0, 0, kMid - 1, kMid - 1, c.inside);
            // A second, darker border two pixels out, as the frame around a control.
            FillBox(drawn, kMid + 3, 0, kMid + 3, kMid + 3, Grey(20));
            FillBox(drawn, 0, kMid + 3, kMid + 3, kMid + 3, Grey(20));
            CSnapImage image = drawn;
            const bool flipX = (turn & 1) != 0, flipY = (turn & 2) != 0;
            for (int y = 0; y < kSnapSide; ++y) {
                for (int x = 0; x < kSnapSide; ++x) {
                    const int sx = flipX ? 2 * kMid - x : x, sy = flipY ? 2 * kMid - y : y;
                    image.pixels[static_cast<size_t>(y * kSnapSide + x)] =
                        drawn.pixels[static_cast<size_t>(sy * kSnapSide + sx)];
                }
            }
            const int ox = flipX ? -1 : 1, oy = flipY ? -1 : 1;    // towards the outer turn
            for (const auto& o : kAround) {
                // Releases on the frame's far side are nearer its own corner; those are not asked.
                if (o[0] * ox >= 3 || o[1] * oy >= 3) {
                    continue;
                }
                const int rx = kMid + o[0], ry = kMid + o[1];
                const CSnapResult r = FindSnapPoint(image, rx, ry, kSnapRadius);
                // A third tone inside gives a third turn a pixel within: as right.
                const bool inner = abs(r.x - kMid) <= 1 && abs(r.y - kMid) <= 1;
                const bool outer = r.x == kMid + ox && r.y == kMid + oy;
                char what[96];
                snprintf(what, sizeof(what), "%s, mirrored %d", c.what, turn);
                EXPECT_TRUE(r.kind == kSnapCorner && (inner || outer)) << Where(what, rx, ry, r);
            }
        }
    }
}
