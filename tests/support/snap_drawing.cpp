/*
 * Draws shapes whose corners and crossings are known beforehand and lists, for each, the pixel
 * where snapping must land. SnapDrawing paints with crisp edges, so these pixels follow from the
 * coordinates alone; SnapOffset gives the places around a feature from which a test can release a
 * marker. Shapes and feature coordinates are written down separately, so moving a line means
 * changing its feature with it.
 */
#include "support/snap_drawing.h"
#include <math.h>
#include "support/snap_pictures.h"

namespace {

const double kPiValue = 3.141592653589793;

// The filled and the outlined triangle, in the drawing's pixels.
const CPicturePoint kFilled[3] = {{650, 550}, {950, 520}, {700, 260}};
const CPicturePoint kOutlined[3] = {{80, 420}, {260, 470}, {130, 600}};

// Lines `width` pixels wide: columns [x, x + width) from y0 to y1, rows [y, y + width) from x0 to x1.
void Upright(CSnapImage& image, int x, int width, int y0, int y1)
{
    // Both ends are included, and nothing is clipped: the line must lie within the image.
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

} // namespace

CSnapImage SnapDrawing(std::vector<CSnapFeature>& features)
{
    CSnapImage image = FlatPicture(kSnapDrawingWidth, kSnapDrawingHeight, Grey(255));
    FillConvex(image, {kFilled[0], kFilled[1], kFilled[2]}, Grey(0), false);
    // The remainder closes the outline: side 2 runs from corner 2 back to corner 0.
    for (int i = 0; i < 3; ++i) {
        DrawLine(image, kOutlined[i], kOutlined[(i + 1) % 3], Grey(0), false);
    }
    const char* filledNames[3] = {"filled triangle (650, 550)", "filled triangle (950, 520)",
                                  "filled triangle (700, 260)"};
    const char* outlinedNames[3] = {"outlined triangle (80, 420)", "outlined triangle (260, 470)",
                                    "outlined triangle (130, 600)"};
    for (int i = 0; i < 3; ++i) {
        // Features are added to whatever the vector already holds.
        features.push_back({filledNames[i], static_cast<int>(kFilled[i].x), static_cast<int>(kFilled[i].y)});
        features.push_back({outlinedNames[i], static_cast<int>(kOutlined[i].x), static_cast<int>(kOutlined[i].y)});
    }
    const int n = 30;
    for (int w = 1; w <= 2; ++w) {
        // The two sets lie apart: the first takes rows 40 to 100, the second rows 140 to 201.
        const int top = w == 1 ? 40 : 140;
        const int half = w / 2;    // the lower or right of the two middle pixels
        // "+" at (470, top + 30), "T" (stem down) at (620, top + 30), "L" (arms up and right) at (770, top + 60).
        Upright(image, 470, w, top, top + 60);
        Across(image, top + 30, w, 440, 500);
        Across(image, top + 30, w, 590, 650);
        Upright(image, 620, w, top + 30, top + 60);
        // The stem reaches down through the thickness of the foot: for w = 2 it covers rows 170 to
        // 201, the foot rows 200 and 201.
        Upright(image, 770, w, top + 60 - n, top + 60 + w - 1);
        Across(image, top + 60, w, 770, 770 + n);
        const std::string lines = w == 1 ? " of 1-pixel lines" : " of 2-pixel lines";
        // For w = 2 the "+" covers columns 470 and 471 and rows 170 and 171, so its feature is
        // (471, 171); for w = 1 it is (470, 70).
        features.push_back({"+" + lines, 470 + half, top + 30 + half});
        features.push_back({"T" + lines, 620 + half, top + 30 + half});
        features.push_back({"L" + lines, 770 + half, top + 60 + half});
    }
    return image;
}

CSnapOffset SnapOffset(int dir, int d)
{
    const double a = dir * kPiValue / 4;
    // Adding a half before floor rounds to the nearest pixel, for negative values as well: dir 3
    // at d = 5 gives -3.54 and 3.54, hence (-4, 4).
    CSnapOffset p = {static_cast<int>(floor(d * cos(a) + 0.5)), static_cast<int>(floor(d * sin(a) + 0.5))};
    // From d = 1 on, rounding alone gives an offset; a d of 0 gets one pixel in its direction
    // here. The 0.1 keeps a cosine or sine that is zero but for rounding error from counting as a
    // step.
    if (p.x == 0 && p.y == 0) {
        p.x = cos(a) > 0.1 ? 1 : (cos(a) < -0.1 ? -1 : 0);
        p.y = sin(a) > 0.1 ? 1 : (sin(a) < -0.1 ? -1 : 0);
    }
    return p;
}
