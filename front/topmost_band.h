// The panel's place in the z-order, and the markers kept above everything.
#pragma once
#include <windows.h>

// Puts the panel into the topmost band when temae is set or the screen is frozen, else takes it
// out; then every marker joins the topmost band again, without being activated. Taking an owner
// out of the band takes its owned windows, the markers, with it on Windows.
void PlaceInBand(HWND panel);
// The same without activating the panel.
void PlaceInBandQuietly(HWND panel);
// At start-up, before any marker window exists: the still hidden panel joins the topmost band
// when temae is set, and is left where it was made otherwise.
void JoinBandAtStart(HWND panel);
