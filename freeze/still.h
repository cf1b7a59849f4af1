// The still of a frozen screen: each monitor's picture, taken beneath Kowrel, shown pixel for pixel
// in a borderless topmost window of its own over that monitor, under Kowrel's windows and above
// every other program's, with a thin coloured frame along the monitor's edge. While it is shown,
// the screen's pixels are read from its pictures (screen/still_source). Its windows belong to the
// process like every other: when the process ends, however it ends, they go with it.
#pragma once
#include <windows.h>
#include "core/monitors.h"
#include "screen/pixel_bitmap.h"

// Makes the still's pictures from a picture of the desktop rectangle box: one 32-bit picture per
// monitor of the list, cut out of it. Where one monitor fills the box the picture itself is taken
// over, and *desktop is left empty. dpi[i] is the scale of monitor i, for the width of its frame.
// False, and nothing kept, when a picture cannot be made.
bool MakeStill(CPixelBitmap* desktop, const RECT& box, const CMonitorList& monitors, const int* dpi);
// Shows the still made: a window per monitor, right under Kowrel's windows at the top of the
// topmost band, painted before this returns; from then on the screen is read from the still.
// False, and the still gone, when its windows cannot be made.
bool ShowStill();
// Puts the still's windows right under Kowrel's windows at the top of the z-order again: the
// windows of this process that lead it, topmost, are above the still; every other shown window is
// below it. Under Wine, whose screen does not follow the window list, the still and then each of
// Kowrel's shown windows come to the front in turn, so that the screen shows that order.
void KeepStillUnderKowrel();
// Puts the still back under Kowrel's windows in the window list when the list has one of them
// behind it (Wine moves windows in it unannounced; its screen keeps them in front). Costs no
// window call when nothing moved.
void KeepStillInPlace();
// Whether the screen is frozen: from the moment a freeze begins to take its picture until it ends
// (the freeze command says when). The still is shown for part of that time only.
bool ScreenFrozen();
void SetScreenFrozen(bool frozen);
// Ends the still: reads go to the live screen again, its windows are destroyed and every picture
// is returned. Nothing when there is none.
void DestroyStill();

// Whether a window is one of the still's.
bool IsStillWindow(HWND window);
// What the still shows, for tests and the benchmark: its windows, their monitors and pictures.
int StillCount();
HWND StillWindow(int i);
RECT StillBounds(int i);
const CPixelBitmap* StillPicture(int i);
// How many times the still and Kowrel's windows were put in order on Wine's screen.
int StillRestacks();

// What ends the freeze from the still's own side: another program was activated, or the displays
// changed. The still calls it from the message loop, after the message that told it.
void SetStillEnding(void (*end)());
