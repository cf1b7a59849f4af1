// A still of the desktop: one picture per monitor, each lying at its monitor's place. Copying a
// rectangle of the desktop out of it, and the frame that tells a frozen screen from a live one.
// No window calls here.
#pragma once
#include <windows.h>
#include <stdint.h>

// One monitor's picture: bounds on the desktop, pixels 0x00RRGGBB, rows of the bounds' width from
// the top.
struct CStillPart {
    RECT bounds;
    const uint32_t* bits;
};

// Copies the desktop rectangle area into dest (rows of stride pixels from the top) from the parts.
// A pixel that no part covers (a gap between monitors, off the desktop) becomes gap.
void CopyFromStill(const CStillPart* parts, int count, const RECT& area, uint32_t* dest, int stride, uint32_t gap);

// The frame along a frozen monitor's edge: its width at a monitor scale (3 pixels at 96 dpi, at
// least 1), and its four strips inside the monitor's bounds: top, bottom, left, right.
int StillFrameWidth(int dpi);
void StillFrameStrips(const RECT& bounds, int width, RECT strips[4]);
// The frame's colour.
const COLORREF kStillFrameColour = RGB(0, 150, 255);

// Whether a window text is the panel's caption, live ("Kowrel") or frozen ("Kowrel – ..."), so
// that a second start finds the panel in either state.
bool IsPanelCaption(const wchar_t* text);
