// The pixels the outline must cover, each from its own closed form: what a line or a circle is,
// not how it is walked.
#pragma once
#include <set>
#include <utility>

typedef std::set<std::pair<int, int>> CPixelSet;    // (x, y)

// Per step of the major axis, the minor coordinate nearest to the ideal line; a tie goes to the
// larger coordinate.
void AddIdealLine(int x0, int y0, int x1, int y1, CPixelSet* pixels);
// The midpoint circle: on each octant row b, the largest a with (a - 1/2)^2 + b^2 < r^2, kept while
// b <= a, and its reflections.
void AddIdealCircle(int cx, int cy, int radius, CPixelSet* pixels);
// The three sides of a triangle.
void AddIdealTriangle(int ax, int ay, int bx, int by, int cx, int cy, CPixelSet* pixels);
