// The font of the markers' labels and of their swatches: a pixel size that grows with the
// monitor's scale exactly as the markers' shapes do (core/marker_scale.h), not with the dialog
// font, whose rounding would let it outgrow the disc.
#pragma once
#include <windows.h>

enum { kMarkerLabelPixelHeight = 12 };    // the dialog font's size at 100 %: 9 points

// The label font at a monitor scale (96 dpi: kMarkerLabelPixelHeight).
LOGFONTW MarkerLabelLogFont(int dpi);
