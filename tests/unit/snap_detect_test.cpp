// Finding the corner or edge pixel under a release point, on generated pictures.
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>
#include "core/snap_detect.h"
#include "support/snap_pictures.h"

namespace {

const double kPiValue = 3.141592653589793;
// The side is 2 * 15 + 1, which puts kMid at the exact centre. A release 5 pixels off still has 10
// pixels of picture between it and the border.
const int kSide = 31;
const int kMid = 15;    // the feature sits on this pixel in both directions

// Release offsets from the feature: 1 to 5 pixels away, all around it.
const int kOffsets[][2] = {
    {-3, -3}, {3, -2}, {-1, 0}, {0, 1}, {4, 3}, {-5, 0}, {2, 4}, {-2, -4}, {0, -5}, {5, 0}, {1, 1}, {-4, 2},
};

// Grey levels of the shape and of the background behind it.
struct CContrast {
    int fg;
    int bg;
};
// Full contrast in both directions, then differences of 60, 40 and 30. The last pair is the
// weakest, and the bend test singles it out by that difference of 30.
const CContrast kContrasts[] = {{0, 255}, {255, 0}, {100, 160}, {40, 80}, {200, 230}};

// Builds the text shown when a check fails. The two numbers are printed without decimals, so use
// them for whole angles or indices.
std::string Describe(const char* what, double a, double b, const CContrast& c, bool aa)
{
    char text[160];
    snprintf(text, sizeof(text), "%s %.0f %.0f, %d on %d, %s", what, a, b, c.fg, c.bg, aa ? "anti-aliased" : "crisp");
    return text;
}

// Every release around (kMid, kMid) finds a corner there: exactly when crisp, within one pixel
// (in each direction) when anti-aliased.
void ExpectCornerFromAround(const CSnapImage& image, bool aa, const std::string& what)
{
    const int tolerance = aa ? 1 : 0;
    for (const auto& o : kOffsets) {
        const CSnapResult r = FindSnapPoint(image, kMid + o[0], kMid + o[1], kSnapRadius);
        EXPECT_EQ(kSnapCorner, r.kind) << what << ", released at +(" << o[0] << ", " << o[1] << ")";
        EXPECT_LE(abs(r.x - kMid), tolerance) << what << ", released at +(" << o[0] << ", " << o[1] << ")";
        EXPECT_LE(abs(r.y - kMid), tolerance) << what << ", released at +(" << o[0] << ", " << o[1] << ")";
    }
}

// The first point is the corner under test, and the square extends right and down from it. With
// size 30 the other corners are at 45, outside the 31 pixel picture, so only one corner can be
// found; with size 9 the whole square is visible.
std::vector<CPicturePoint> Square(double size)
{
    return {{kMid, kMid}, {kMid + size, kMid}, {kMid + size, kMid + size}, {kMid, kMid + size}};
}

// A triangle with its corner of `angle` degrees at (kMid, kMid), turned by `turn` degrees.
std::vector<CPicturePoint> Wedge(double angle, double turn)
{
    const double a = angle * kPiValue / 180;
    // Both sides are 40 long, while the farthest picture corner is only about 21 from the centre,
    // so their ends lie outside. The third side comes nearest at 120 degrees, 40 * cos(60) = 20
    // pixels from the corner, still far from any release.
    const std::vector<CPicturePoint> t = {{kMid, kMid}, {kMid + 40.0, kMid}, {kMid + 40 * cos(a), kMid + 40 * sin(a)}};
    return RotatedAround(t, 0, turn);
}

// Two lines one pixel wide from (kMid, kMid) in the directions a and b (degrees).
void DrawRays(CSnapImage& image, double a, double b, uint32_t colour, bool aa)
{
    // Since y grows downwards, increasing angles turn clockwise on screen. A length of 25 exceeds
    // the 21 pixels to the farthest picture corner, so a ray leaves the picture in any direction
    // and its end cannot be taken for a feature.
    for (double d : {a, b}) {
        const double r = d * kPiValue / 180;
        DrawLine(image, {kMid, kMid}, {kMid + 25 * cos(r), kMid + 25 * sin(r)}, colour, aa);
    }
}

// Reads the lowest byte only, which is enough for greys because their channels are equal. The
// limit 135 is the middle of the tones 40 and 230 used by the edge tests, 95 levels from either
// and so well beyond the noise of 6. The coordinates are not checked and must lie inside the
// picture.
bool IsLit(const CSnapImage& image, int x, int y)
{
    return (image.pixels[static_cast<size_t>(y * image.width + x)] & 0xff) >= 135;
}

} // namespace

TEST(SnapCorner, AxisAlignedSquaresAtEveryContrast)
{
    for (const CContrast& c : kContrasts) {
        for (bool aa : {false, true}) {
            for (int q = 0; q < 4; ++q) {
                // The square lies right-below, left-below, right-above or left-above its corner.
                const double sx = (q & 1) ? -30 : 30, sy = (q & 2) ? -30 : 30;
                CSnapImage image = FlatPicture(kSide, kSide, Grey(c.bg));
                // Flipping one sign reverses the order in which the points run round the square,
                // so quadrants 1 and 2 are wound the other way from 0 and 3 and the fill has to
                // accept both.
                FillConvex(image, {{kMid, kMid}, {kMid + sx, kMid}, {kMid + sx, kMid + sy}, {kMid, kMid + sy}},
                           Grey(c.fg), aa);
                ExpectCornerFromAround(image, aa, Describe("square quadrant", q, 0, c, aa));
            }
        }
    }
}

TEST(SnapCorner, RotatedSquaresAndTriangles)
{
    for (const CContrast& c : kContrasts) {
        for (bool aa : {false, true}) {
            // A square looks the same after 90 degrees, so turns from 7 to 80 cover the slanted
            // positions; the unturned one belongs to the test above.
            for (double turn : {7.0, 15.0, 30.0, 45.0, 60.0, 80.0}) {
                CSnapImage image = FlatPicture(kSide, kSide, Grey(c.bg));
                FillConvex(image, RotatedAround(Square(30), 0, turn), Grey(c.fg), aa);
                ExpectCornerFromAround(image, aa, Describe("square turned", turn, 0, c, aa));
            }
            // Sharp and blunt corners on either side of the right angle, which the squares already
            // cover.
            for (double angle : {40.0, 50.0, 60.0, 75.0, 100.0, 120.0}) {
                for (double turn : {0.0, 23.0, 110.0, 200.0}) {
                    CSnapImage image = FlatPicture(kSide, kSide, Grey(c.bg));
                    FillConvex(image, Wedge(angle, turn), Grey(c.fg), aa);
                    ExpectCornerFromAround(image, aa, Describe("triangle corner, turn", angle, turn, c, aa));
                }
            }
        }
    }
}

TEST(SnapCorner, LinesCrossingAndBendingOnTheLinesOwnPixel)
{
    for (const CContrast& c : kContrasts) {
        for (bool aa : {false, true}) {
            for (double a : {0.0, 20.0, 45.0, 70.0}) {
                for (double cross : {90.0, 60.0}) {
                    CSnapImage image = FlatPicture(kSide, kSide, Grey(c.bg));
                    DrawRays(image, a, a + cross, Grey(c.fg), aa);
                    // The opposite rays carry both lines on through the centre, making a crossing
                    // out of a bend. With a = 20 and cross = 60 the four directions are 20, 80,
                    // 200 and 260 degrees.
                    DrawRays(image, a + 180, a + cross + 180, Grey(c.fg), aa);
                    ExpectCornerFromAround(image, aa, Describe("crossing", a, cross, c, aa));
                }
            }
            // A faint anti-aliased obtuse bend is no corner at the lowest contrast.
            const bool faint = aa && c.bg - c.fg == 30;
            for (double a : {0.0, 30.0, 135.0}) {
                // Only the pair 200 on 230 has bg - fg equal to 30, so the 120 degree bend is left
                // out for that pair when anti-aliased and is still tried when crisp. Both branches
                // are written as vectors because the conditional needs one common type.
                for (double open : faint ? std::vector<double>{90.0, 60.0} : std::vector<double>{90.0, 60.0, 120.0}) {
                    CSnapImage image = FlatPicture(kSide, kSide, Grey(c.bg));
                    DrawRays(image, a, a + open, Grey(c.fg), aa);
                    ExpectCornerFromAround(image, aa, Describe("bend", a, open, c, aa));
                }
            }
        }
    }
}

TEST(SnapCorner, ColoursOfAlikeBrightness)
{
    // The first pair shows why channels matter: red and green average 93 and 73, only 20 apart,
    // while their red channels differ by 160. Comparing averages alone would make this a very
    // faint corner.
    const uint32_t pairs[][2] = {
        {Rgb(200, 40, 40), Rgb(40, 140, 40)}, {Rgb(0, 0, 255), Rgb(255, 255, 0)}, {Rgb(128, 0, 128), Rgb(0, 128, 0)},
    };
    for (const auto& p : pairs) {
        for (bool aa : {false, true}) {
            CSnapImage image = FlatPicture(kSide, kSide, p[1]);
            FillConvex(image, RotatedAround(Square(30), 0, 25), p[0], aa);
            ExpectCornerFromAround(image, aa, aa ? "colour, anti-aliased" : "colour, crisp");
        }
    }
}

TEST(SnapCorner, NoisyShapes)
{
    // The seeds are fixed, so a failure can be repeated. The strongest noise, 12, stands against
    // tone differences of 165 for the square and 170 for the triangle.
    for (int amplitude : {4, 8, 12}) {
        for (uint32_t seed : {7u, 8u, 9u}) {
            CSnapImage square = FlatPicture(kSide, kSide, Grey(255));
            FillConvex(square, RotatedAround(Square(30), 0, 20), Grey(90), false);
            AddNoise(square, amplitude, seed);
            // Noise does not loosen the demand: the crisp square must still give the exact pixel,
            // and the anti-aliased triangle below must stay within one.
            ExpectCornerFromAround(square, false, "noisy square " + std::to_string(amplitude));

            CSnapImage wedge = FlatPicture(kSide, kSide, Grey(30));
            FillConvex(wedge, Wedge(60, 110), Grey(200), true);
            AddNoise(wedge, amplitude, seed);
            ExpectCornerFromAround(wedge, true, "noisy anti-aliased triangle " + std::to_string(amplitude));
        }
    }
}

TEST(SnapCorner, TheNearerOfTwoCornersAndACornerBeforeAnEdge)
{
    // A faint square's corner at (12, 15) and a strong one's at (17, 15), both within reach: the
    // one nearer to the release, however faint.
    CSnapImage image = FlatPicture(kSide, kSide, Grey(128));
    // Each square runs far out of the picture, leaving one visible corner apiece. Against the
    // background of 128 this one differs by 22 levels and the black one by 128.
    FillConvex(image, {{12, 15}, {12, -10}, {-10, -10}, {-10, 15}}, Grey(150), false);
    FillConvex(image, {{17, 15}, {40, 15}, {40, 40}, {17, 40}}, Grey(0), false);
    // From x = 14 the faint corner is 2 pixels away and the strong one 3.
    const CSnapResult r = FindSnapPoint(image, 14, 15, kSnapRadius);
    EXPECT_EQ(kSnapCorner, r.kind);
    EXPECT_EQ(12, r.x);
    EXPECT_EQ(15, r.y);
    // One pixel to the right the distances swap, 3 to the faint corner and 2 to the strong one, so
    // the answer must change sides.
    const CSnapResult s = FindSnapPoint(image, 15, 15, kSnapRadius);
    EXPECT_EQ(kSnapCorner, s.kind);
    EXPECT_EQ(17, s.x);
    EXPECT_EQ(15, s.y);

    // Released one pixel beside an edge and five from a corner: the corner.
    CSnapImage square = FlatPicture(kSide, kSide, Grey(255));
    FillConvex(square, Square(30), Grey(0), false);
    // The release is at (19, 14) and the edge runs along y = 15 directly below it. Choosing by
    // distance alone would therefore return the edge pixel; a corner within reach has to take
    // precedence.
    const CSnapResult c = FindSnapPoint(square, kMid + 4, kMid - 1, kSnapRadius);
    EXPECT_EQ(kSnapCorner, c.kind);
    EXPECT_EQ(kMid, c.x);
    EXPECT_EQ(kMid, c.y);
}

TEST(SnapEdge, NearestPixelOfAStraightEdgeOnTheReleaseSide)
{
    for (bool aa : {false, true}) {
        for (double angle : {0.0, 10.0, 30.0, 45.0, 63.0, 90.0, 100.0, 135.0, 170.0}) {
            for (int noise : {0, 6}) {
                // (dx, dy) is the unit vector along the edge and (nx, ny) the one across it,
                // pointing into the dark side. At angle 0 they are (1, 0) and (0, 1), so the dark
                // half lies below the edge.
                const double a = angle * kPiValue / 180, dx = cos(a), dy = sin(a), nx = -dy, ny = dx;
                CSnapImage image = FlatPicture(kSide, kSide, Grey(230));
                // The rectangle has one side through the centre, reaching 40 pixels each way, and
                // is 40 deep. Its corners all fall outside the picture, leaving a single straight
                // edge as the only feature.
                FillConvex(image,
                           {{kMid - 40 * dx, kMid - 40 * dy}, {kMid + 40 * dx, kMid + 40 * dy},
                            {kMid + 40 * dx + 40 * nx, kMid + 40 * dy + 40 * ny},
                            {kMid - 40 * dx + 40 * nx, kMid - 40 * dy + 40 * ny}},
                           Grey(40), aa);
                if (noise) {
                    AddNoise(image, noise, 5);
                }
                // t moves the release along the edge and side moves it across, negative on the
                // light side. At angle 0, t = 2 and side = -3 give a release at (17, 12).
                for (int t = -4; t <= 4; t += 2) {
                    for (double side : {-3.0, -1.0, 2.0, 4.0}) {
                        // Adding 0.5 before floor rounds to the nearest pixel; a bare cast would
                        // turn 12.8 into 12 and shift the release off its intended distance.
                        const int rx = static_cast<int>(floor(kMid + t * dx + side * nx + 0.5));
                        const int ry = static_cast<int>(floor(kMid + t * dy + side * ny + 0.5));
                        const CSnapResult r = FindSnapPoint(image, rx, ry, kSnapRadius);
                        const std::string what = Describe("edge", angle, noise, {40, 230}, aa) + ", released at (" +
                                                 std::to_string(rx) + ", " + std::to_string(ry) + ")";
                        // This ends the test at the first release that finds no edge, because the
                        // position checks below mean nothing without one.
                        ASSERT_EQ(kSnapEdge, r.kind) << what;
                        EXPECT_LE(hypot(r.x - rx, r.y - ry), kSnapRadius) << what;
                        // The product with the normal gives the distance from the edge line,
                        // however far along it the pixel lies. Blended pixels belong to neither
                        // side clearly, so the side checks further down are left to crisp
                        // pictures.
                        if (aa) {
                            // Within a pixel of the true edge line.
                            EXPECT_LE(fabs((r.x - kMid) * nx + (r.y - kMid) * ny), 1.5) << what;
                            continue;
                        }
                        // A pixel beside the edge, on the side where the marker was released.
                        bool besideOther = false;
                        // One neighbour of the other tone among the surrounding eight is enough to
                        // prove that the pixel touches the edge. IsLit does not check its
                        // coordinates, so this relies on the found pixel not lying on the
                        // picture's border.
                        for (int yy = -1; yy <= 1; ++yy) {
                            for (int xx = -1; xx <= 1; ++xx) {
                                besideOther = besideOther || IsLit(image, r.x + xx, r.y + yy) != IsLit(image, r.x, r.y);
                            }
                        }
                        EXPECT_TRUE(besideOther) << what;
                        // A release on the light side must get a light pixel and one on the dark
                        // side a dark pixel. At angle 0, side -3 starts above the edge in the
                        // light half and side 2 below it in the dark half.
                        EXPECT_EQ(IsLit(image, rx, ry), IsLit(image, r.x, r.y)) << what;
                    }
                }
            }
        }
    }
}

TEST(SnapEdge, OnTheLinesOwnPixelFromEitherSide)
{
    for (bool aa : {false, true}) {
        for (double angle : {0.0, 10.0, 30.0, 45.0, 63.0, 90.0, 120.0}) {
            for (int noise : {0, 6}) {
                const double a = angle * kPiValue / 180, dx = cos(a), dy = sin(a), nx = -dy, ny = dx;
                CSnapImage image = FlatPicture(kSide, kSide, Grey(230));
                // Unlike the edge test, both sides of the feature have the same tone here, so the
                // result cannot depend on which side the release came from.
                DrawLine(image, {kMid - 40 * dx, kMid - 40 * dy}, {kMid + 40 * dx, kMid + 40 * dy}, Grey(40), aa);
                if (noise) {
                    AddNoise(image, noise, 5);
                }
                for (int t = -4; t <= 4; t += 2) {
                    for (double side : {-3.0, -1.0, 2.0, 4.0}) {
                        const int rx = static_cast<int>(floor(kMid + t * dx + side * nx + 0.5));
                        const int ry = static_cast<int>(floor(kMid + t * dy + side * ny + 0.5));
                        const CSnapResult r = FindSnapPoint(image, rx, ry, kSnapRadius);
                        const std::string what = Describe("line", angle, noise, {40, 230}, aa) + ", released at (" +
                                                 std::to_string(rx) + ", " + std::to_string(ry) + ")";
                        ASSERT_EQ(kSnapEdge, r.kind) << what;
                        EXPECT_LE(hypot(r.x - rx, r.y - ry), kSnapRadius) << what;
                        // The bound is half of what the edge test allows. For a level line the
                        // next row is a full pixel off, so landing beside the line fails.
                        if (aa) {
                            EXPECT_LE(fabs((r.x - kMid) * nx + (r.y - kMid) * ny), 0.75) << what;
                        } else {
                            EXPECT_FALSE(IsLit(image, r.x, r.y)) << what;    // the line's pixel, not its side
                        }
                    }
                }
            }
        }
    }
}

TEST(SnapNothing, FlatNoisyAndShadedAreas)
{
    std::vector<std::pair<std::string, CSnapImage>> pictures;
    pictures.push_back({"flat", FlatPicture(kSide, kSide, Grey(128))});
    pictures.push_back({"flat colour", FlatPicture(kSide, kSide, Rgb(30, 90, 200))});
    // The seed is derived from the amplitude, 15 for 4 up to 47 for 36, so the pictures differ in
    // pattern as well as strength.
    for (int amplitude : {4, 8, 12, 24, 36}) {
        CSnapImage noisy = FlatPicture(kSide, kSide, Grey(128));
        AddNoise(noisy, amplitude, 11 + static_cast<uint32_t>(amplitude));
        pictures.push_back({"noise " + std::to_string(amplitude), noisy});
    }
    for (double angle : {0.0, 30.0, 90.0, 135.0}) {
        for (int noise : {0, 4}) {
            CSnapImage ramp = FlatPicture(kSide, kSide, 0);
            // The angle becomes a direction vector, (1, 0) at 0 degrees and (0, 1) at 90. A shade
            // that changes steadily has no place where an edge could be said to lie, even though
            // its two ends differ fully.
            LinearShade(ramp, cos(angle * kPiValue / 180), sin(angle * kPiValue / 180), 0, 255);
            if (noise) {
                AddNoise(ramp, noise, 3);
            }
            pictures.push_back({"ramp " + std::to_string(angle) + " noise " + std::to_string(noise), ramp});
        }
    }
    CSnapImage radial = FlatPicture(kSide, kSide, 0);
    RadialShade(radial, 12, 17, 20, 255, 0);
    pictures.push_back({"radial", radial});
    CSnapImage spot = FlatPicture(kSide, kSide, 0);
    RadialShade(spot, kMid, kMid, 8, 0, 255);
    pictures.push_back({"small radial", spot});
    for (const auto& p : pictures) {
        for (const auto& o : kOffsets) {
            EXPECT_EQ(kSnapNone, FindSnapPoint(p.second, kMid + o[0], kMid + o[1], kSnapRadius).kind) << p.first;
        }
        // The offsets do not include (0, 0), so the centre is tried separately, making 13 releases
        // on each picture.
        EXPECT_EQ(kSnapNone, FindSnapPoint(p.second, kMid, kMid, kSnapRadius).kind) << p.first;
    }
}

TEST(SnapRadius, APointOutsideTheRadiusIsNeverChosen)
{
    // Released outside the square along its corner's bisector: the corner and both edges are
    // 5.7 pixels away at (-4, -4), 7.1 at (-5, -5).
    CSnapImage square = FlatPicture(kSide, kSide, Grey(255));
    FillConvex(square, Square(30), Grey(0), false);
    // This and the next check hold only while the squared kSnapRadius is at least 32 and below 50;
    // a change of that constant outside the range needs other offsets here.
    EXPECT_EQ(kSnapCorner, FindSnapPoint(square, kMid - 4, kMid - 4, kSnapRadius).kind);
    EXPECT_EQ(kSnapNone, FindSnapPoint(square, kMid - 5, kMid - 5, kSnapRadius).kind);
    // With an explicit radius of 2 the corner is 2.8 pixels away, so the radius passed in must
    // decide and not the usual constant.
    EXPECT_EQ(kSnapNone, FindSnapPoint(square, kMid - 2, kMid - 2, 2).kind);

    // Whatever is found, over many pictures, releases and radii, lies within the radius.
    std::vector<CSnapImage> pictures;
    for (bool aa : {false, true}) {
        for (double turn : {0.0, 20.0, 45.0}) {
            CSnapImage image = FlatPicture(kSide, kSide, Grey(220));
            FillConvex(image, RotatedAround(Square(9), 0, turn), Grey(20), aa);
            DrawLine(image, {2, 28}, {28, 20}, Grey(60), aa);
            AddNoise(image, 3, 17);
            pictures.push_back(image);
        }
    }
    for (const CSnapImage& image : pictures) {
        for (int radius : {1, 2, 3, 4, 6, 8}) {
            // 11 by 11 releases for each of 6 radii on each of 6 pictures, 4356 searches in all.
            // Many are far from the shapes, so finding nothing is an accepted answer.
            for (int y = 5; y <= 25; y += 2) {
                for (int x = 5; x <= 25; x += 2) {
                    const CSnapResult r = FindSnapPoint(image, x, y, radius);
                    if (r.kind != kSnapNone) {
                        // Squared whole numbers keep the limit exact, with no root to round: a
                        // result 3 across and 2 down has 13, which passes for radius 4 (16) and
                        // fails for radius 3 (9).
                        EXPECT_LE((r.x - x) * (r.x - x) + (r.y - y) * (r.y - y), radius * radius)
                            << "released at (" << x << ", " << y << ") radius " << radius;
                    }
                }
            }
        }
    }
}

TEST(SnapIgnore, IgnoredPixelsAreNeverFeatures)
{
    // A red pointer-like shape beside the release point on an empty background: found while it
    // counts, nothing once it is ignored.
    CSnapImage image = FlatPicture(kSide, kSide, Grey(255));
    // The left side stands at x = 17, two pixels from the release at 15, so it is well within
    // reach while it counts.
    FillConvex(image, {{17, 13}, {17, 33}, {30, 26}}, Rgb(255, 0, 0), false);
    EXPECT_NE(kSnapNone, FindSnapPoint(image, kMid, kMid, kSnapRadius).kind);
    // The ignore array runs parallel to the pixels, one entry each, with 1 meaning left out.
    // Matching the exact colour catches the whole shape because a crisp fill leaves no blended
    // pixels round it.
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        image.ignore[i] = image.pixels[i] == Rgb(255, 0, 0) ? 1 : 0;
    }
    // The boundary between ignored and counted pixels must not count as an edge itself, or the
    // outline of the shape would still be found.
    EXPECT_EQ(kSnapNone, FindSnapPoint(image, kMid, kMid, kSnapRadius).kind);

    // A corner under ignored pixels is not seen; one beside them still is.
    CSnapImage square = FlatPicture(kSide, kSide, Grey(255));
    FillConvex(square, Square(30), Grey(0), false);
    CSnapImage covered = square;
    // A block of 7 by 7 pixels, 12 to 18 both ways, centred on the corner at 15.
    for (int y = 12; y < 19; ++y) {
        for (int x = 12; x < 19; ++x) {
            covered.ignore[static_cast<size_t>(y * kSide + x)] = 1;
        }
    }
    const CSnapResult hidden = FindSnapPoint(covered, kMid - 2, kMid - 2, kSnapRadius);
    // The square's edges go on beyond the covered block, so an edge may still be returned. It then
    // has to lie on a pixel that counts.
    EXPECT_NE(kSnapCorner, hidden.kind);
    if (hidden.kind != kSnapNone) {
        EXPECT_EQ(0, covered.ignore[static_cast<size_t>(hidden.y * kSide + hidden.x)]);
    }
    CSnapImage beside = square;
    // The ignored area is the lower left, rows from 17 and columns up to 12. The corner at (15,
    // 15) stays clear of it, while the release at (13, 17) is right beside it.
    for (int y = 17; y < kSide; ++y) {
        for (int x = 0; x < 13; ++x) {
            beside.ignore[static_cast<size_t>(y * kSide + x)] = 1;
        }
    }
    const CSnapResult seen = FindSnapPoint(beside, kMid - 2, kMid + 2, kSnapRadius);
    EXPECT_EQ(kSnapCorner, seen.kind);
    EXPECT_EQ(kMid, seen.x);
    EXPECT_EQ(kMid, seen.y);
}

TEST(SnapImage, BadSizesGiveNothing)
{
    // The release lies inside this picture, so it is the size of 3 by 3 that must lead to no
    // result.
    CSnapImage tiny = FlatPicture(3, 3, 0);
    EXPECT_EQ(kSnapNone, FindSnapPoint(tiny, 1, 1, kSnapRadius).kind);
    // Width and height claim 31 by 31 although no pixels were ever put in, so the search has to
    // compare the buffer with the size before it reads.
    CSnapImage empty;
    empty.width = 31;
    empty.height = 31;
    EXPECT_EQ(kSnapNone, FindSnapPoint(empty, 15, 15, kSnapRadius).kind);
    CSnapImage square = FlatPicture(kSide, kSide, Grey(255));
    FillConvex(square, Square(30), Grey(0), false);
    // The release is exactly on the corner, at distance 0. Squaring the radius would turn -1 into
    // 1 and let the corner through, so a negative radius has to be refused as such.
    EXPECT_EQ(kSnapNone, FindSnapPoint(square, kMid, kMid, -1).kind);
}
