// The marker's body as the snapping benchmarks and tests see it: whether a release leaves the
// corner under the body of the marker released there.
#pragma once

// Whether the point (dx, dy) from the tip lies on the body (pointer triangle or round label) of a
// marker turned to muki.
bool OnMarkerBody(int muki, double dx, double dy);
