// Where a dialog goes beside the panel: next to it on the same monitor, not over its values.
#pragma once
#include <windows.h>
#include <vector>

// The top-left corner of a window of the given size beside panel, wholly inside area (the
// panel's monitor's work area), gap pixels away: on the right, else the left, else below, else
// above, each slid along the panel's edge to stay inside area. False when no side has room: then
// corner is the right side's, brought inside area as far as it goes.
bool PlaceBeside(const RECT& panel, SIZE size, const RECT& area, int gap, POINT* corner);

// Like PlaceBeside, and clear of every rectangle of avoid too (the triangle being measured, the
// markers): the first of the four sides beside the panel that is clear of them all, else the place
// nearest to the panel, wholly inside area, that keeps gap pixels from the panel and from each of
// them. False when there is no such place: corner is then PlaceBeside's.
bool PlaceBesideAvoiding(const RECT& panel, SIZE size, const RECT& area, int gap, const std::vector<RECT>& avoid,
                         POINT* corner);
