// Where a dialog goes beside the panel: next to it on the same monitor, not over its values.
#pragma once
#include <windows.h>

// The top-left corner of a window of the given size beside panel, wholly inside area (the
// panel's monitor's work area), gap pixels away: on the right, else the left, else below, else
// above, each slid along the panel's edge to stay inside area. False when no side has room: then
// corner is the right side's, brought inside area as far as it goes.
bool PlaceBeside(const RECT& panel, SIZE size, const RECT& area, int gap, POINT* corner);
