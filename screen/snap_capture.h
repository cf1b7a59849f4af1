// The picture under a released marker, taken from the screen with Kowrel's own windows left out.
#pragma once
#include <windows.h>
#include "core/snap_detect.h"

// Whether a top-level window belongs to Kowrel: a marker, the panel, or a window owned by one.
bool IsOwnWindow(HWND window);

// The kSnapSide square of screen pixels centred on (x, y) into image; its top-left screen pixel
// goes to origin. Pixels off the monitors and pixels of Kowrel's own visible windows (unless the
// system already leaves that window out of captures) are marked ignored. False when the screen
// cannot be read.
bool CaptureSnapImage(int x, int y, CSnapImage& image, POINT& origin);

// Called before Kowrel moves one of its marker windows while snapping is on. Until the windows
// beneath repaint, the screen may still show it, and the centre markers and the loupe that follow
// it, where they were: for a moment those places are left out of captures too.
void NoteWindowMoving(HWND window);
// The window that follows a moved marker's tip (the loupe) registers itself here; null when gone.
void SetTipFollower(HWND window);

// Kowrel also draws on the screen through a window of its own shape that is neither a marker nor
// owned by the panel (the triangle's outline): the program gives the test for its pixels, which
// captures then leave out. Null: no such drawing.
void SetOwnDrawingTest(bool (*covers)(int x, int y));
// That drawing takes its pixels inside a screen rectangle off the screen until it is called with
// null. A drawing through the tip (the triangle's sides start there) would otherwise hide the very
// pixels a snap looks for.
void SetOwnDrawingAside(void (*aside)(const RECT* area));
// The drawing steps aside from the capture square around (x, y), or comes back.
void StepAsideForCapture(int x, int y);
void EndStepAside();

// Marks the pixels of a screen region (or rectangle, when region is null) ignored in an image whose
// top-left pixel lies at origin on the screen.
void IgnoreScreenArea(CSnapImage& image, POINT origin, HRGN region, const RECT& rect);
