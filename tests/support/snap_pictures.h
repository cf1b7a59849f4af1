// Generated pictures for the snapping tests and the benchmark: filled convex polygons and lines,
// crisp or anti-aliased, shading and noise from a fixed-seed generator.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <vector>
#include "core/snap_detect.h"

struct CPicturePoint {
    double x;
    double y;
};

uint32_t Grey(int level);
uint32_t Rgb(int r, int g, int b);

// A picture of the given size in one colour, nothing ignored.
CSnapImage FlatPicture(int width, int height, uint32_t colour);
// Paints a convex polygon. Crisp: every pixel whose centre lies inside or on the outline.
// Anti-aliased: each pixel mixed by the share of it that the polygon covers.
void FillConvex(CSnapImage& image, const std::vector<CPicturePoint>& points, uint32_t colour, bool antialiased);
// A line one pixel wide from a to b. Crisp: one pixel per step along the longer axis, both ends
// included. Anti-aliased: mixed by the share of each pixel within half a pixel of the segment.
void DrawLine(CSnapImage& image, CPicturePoint a, CPicturePoint b, uint32_t colour, bool antialiased);
// Adds uniform noise of -amplitude to +amplitude, the same to all three channels, clamped.
void AddNoise(CSnapImage& image, int amplitude, uint32_t seed);
// Shading from grey `from` to grey `to` along the direction (dx, dy) across the whole picture.
void LinearShade(CSnapImage& image, double dx, double dy, int from, int to);
// Shading from grey `centre` to grey `rim` with the distance from (cx, cy), reaching rim at radius.
void RadialShade(CSnapImage& image, double cx, double cy, double radius, int centre, int rim);
// The capture square (kSnapSide pixels) around (cx, cy) of a larger picture, as the capture hands
// it to the detector; pixels off the picture are ignored.
CSnapImage CaptureSquare(const CSnapImage& picture, int cx, int cy);
// The polygon turned by `degrees` around its corner number `corner`, which stays where it is.
std::vector<CPicturePoint> RotatedAround(const std::vector<CPicturePoint>& points, size_t corner, double degrees);
