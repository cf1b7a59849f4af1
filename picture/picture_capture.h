// A part of the screen as it is beneath Kowrel: for the moment of the capture every window of the
// program steps out of the picture, and the copy is taken once the screen beneath has repainted.
#pragma once
#include <windows.h>
#include "screen/pixel_bitmap.h"
#include <vector>

// Copies the screen rectangle area into a new picture of its size with none of Kowrel's windows
// in it: markers, panel, settings dialog, loupe and outline. The windows in drawnOver stay where
// they are: the caller draws every pixel of their shapes over the picture. Where the system leaves windows out
// of captures they are left out for that moment (and those that were not before come back into
// captures afterwards); elsewhere they are hidden for that moment and shown again, and the window
// that had the activation gets it back. False, and *picture left empty, when the screen cannot be
// read.
bool CaptureBeneathKowrel(const RECT& area, const std::vector<HWND>& drawnOver, CPixelBitmap* picture);
// The same, with the windows left out of the picture until StepBackIn: the caller finishes the
// picture first (the windows are not needed for it), then brings them back.
bool CaptureBeneathKowrelStayingOut(const RECT& area, const std::vector<HWND>& drawnOver, CPixelBitmap* picture);
// Brings back the windows the last capture left out; nothing when none are out.
void StepBackIn();

// The box of a window's visible pixels inside the area: its rectangle cut by its shape (a marker's
// window region), and for a window with a frame (a caption, a border) the pixels around it that a
// frame drawn outside its rectangle may cover. Empty when it shows nothing there; such a window
// need not step out.
RECT VisibleBoxIn(HWND window, const RECT& area);

// What the last capture did, for tests and the benchmark: the windows that stepped out (those
// showing pixels in the area), how many times the places they left were looked at until they held
// still, and whether they held still in time.
struct CStepOutReport {
    int windows;
    int looks;
    bool settled;
    double firstLookMs; // the look at the screen before stepping out
    double outMs;       // stepping out
    double settleMs;    // waiting for the screen beneath, after the copy of the area
    double copyMs;      // the copy of the area, made on a thread of its own while they step out
    double backMs;      // stepping back
};
CStepOutReport LastStepOut();
