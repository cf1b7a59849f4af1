// Pixel sizes from one monitor scale (dots per inch) to another.
#pragma once
#include <windows.h>

enum { kBaseDpi = 96 };

// value * newDpi / oldDpi, rounded to the nearest pixel, halves away from zero; the value itself
// when either scale is not positive.
int ScaleByDpi(int value, int newDpi, int oldDpi);

// A child's rectangle in its parent's client area: corners scaled, so that neighbours stay
// neighbours without gaps or overlaps.
RECT ScaleRectByDpi(const RECT& rect, int newDpi, int oldDpi);
