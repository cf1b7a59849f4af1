// The font of the markers' labels and of their swatches: a fixed pixel size, since the markers'
// shapes are fixed in pixels too. A font that followed the dialog font would outgrow the disc on
// a scaled display.
#pragma once
#include <windows.h>

enum { kMarkerLabelPixelHeight = 12 };    // the dialog font's size at 100 %: 9 points

LOGFONTW MarkerLabelLogFont();
