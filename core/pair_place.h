// Where a pair of markers goes when it is put back as a whole (the two reference markers, whose
// distance is what a pixel measures): its first marker at a place of its own, the second at the
// same offset from it as before, both moved together as little as needed to lie in their areas.
#pragma once
#include <windows.h>

// first: where the first marker goes; offset: the second's place relative to the first. areaFirst
// and areaSecond: the places each tip may take (right and bottom exclusive). False, and nothing
// written, when no common move brings both into their areas (a pair too long for them).
bool PlacePair(POINT first, POINT offset, const RECT& areaFirst, const RECT& areaSecond, POINT* placedFirst,
               POINT* placedSecond);
