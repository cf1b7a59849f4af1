// The picture under a released marker, taken from the screen. Kowrel's windows that stay where
// they are (the panel, the other markers) are left out of it; the released marker, the loupe and
// the outline's pixels near the tip step aside until the screen beneath has been read.
#pragma once
#include <windows.h>
#include <stdint.h>
#include <vector>
#include "core/snap_detect.h"
#include "screen/own_windows.h"

// Copies the kSnapSide square of screen pixels whose top-left pixel is origin into pixels
// (0x00RRGGBB, rows from the top). False when the screen cannot be read.
bool CopyScreenSquare(POINT origin, std::vector<uint32_t>& pixels);

// The kSnapSide square of screen pixels centred on (x, y) into image; its top-left screen pixel
// goes to origin. Pixels off the monitors and the pixels Kowrel shows (MarkOwnPixels) are marked
// ignored.
// False when the screen cannot be read.
bool CaptureSnapImage(int x, int y, CSnapImage& image, POINT& origin);
// The same, marking pixels from a copy already taken with CopyScreenSquare at origin.
void FillSnapImage(POINT origin, const std::vector<uint32_t>& pixels, CSnapImage& image);

// Kowrel also draws on the screen through a window of its own shape that is neither a marker nor
// owned by the panel (the triangle's outline): the program gives the test for its pixels, which
// captures then leave out. Null: no such drawing.
void SetOwnDrawingTest(bool (*covers)(int x, int y));
// That drawing takes its pixels inside a screen rectangle off the screen (null: back again). With
// now false the change waits for the drawing's next update, in the same repaint.
void SetOwnDrawingAside(void (*aside)(const RECT* area, bool now));
// Whether the drawing shows the screen pixel (x, y).
bool OwnDrawingCovers(int x, int y);

// Who asks the drawing to leave an area to the picture: the loupe, for the square it shows
// during a drag, and a snap, for its capture square. The drawing leaves out the box around both.
enum { kAsideForLoupe = 0, kAsideForSnap = 1, kAsideKinds = 2 };
void LeaveAreaToPicture(int kind, const RECT* area, bool now);
// The capture square around (x, y), in screen pixels.
RECT SnapSquareAround(int x, int y);

// Marks the pixels of a screen region (or rectangle, when region is null) ignored in an image whose
// top-left pixel lies at origin on the screen.
void IgnoreScreenArea(CSnapImage& image, POINT origin, HRGN region, const RECT& rect);
// Marks (sets to 1) the bytes of mask, one per pixel of the screen area with rows from the top,
// that Kowrel shows: its visible windows' shapes (a window left out of captures, or showing nothing,
// excepted) and the pixels of its own drawing (unless that window is left out too).
void MarkOwnPixels(const RECT& area, unsigned char* mask);
