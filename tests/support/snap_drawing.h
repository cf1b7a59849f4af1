// The drawing of the snapping end-to-end test: a filled triangle, a 1-pixel outlined triangle and a
// "+", a "T" and an "L" of 1- and 2-pixel lines on white, and the pixel each corner or meeting
// point snaps to; the releases 1 to 5 pixels off them from eight directions.
#pragma once
#include <string>
#include <vector>
#include "core/snap_detect.h"

const int kSnapDrawingWidth = 1000;
const int kSnapDrawingHeight = 640;

struct CSnapFeature {
    std::string name;
    int x;    // where snapping must land
    int y;
};

struct CSnapOffset {
    int x;
    int y;
};

// The drawing and its features. For lines, where their centre lines meet: a centre between two
// pixels gives the lower or the right one.
CSnapImage SnapDrawing(std::vector<CSnapFeature>& features);

// Release offsets in the direction dir (0 to 7, in eighths of a turn from +x towards +y) at
// distance d (1 to 5), rounded to whole pixels, never (0, 0).
CSnapOffset SnapOffset(int dir, int d);
