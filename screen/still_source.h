// Where Kowrel reads the screen's pixels: the screen itself, or the still of it while the screen is
// frozen. The still's owner gives its pictures here; the loupe, the snap capture and the picture
// capture ask which to read and read the still through here. Kowrel's windows are not in the
// still, so nothing of Kowrel needs to step aside or be left out of what is read from it.
#pragma once
#include <windows.h>
#include <stdint.h>
#include "core/still_picture.h"

// The still's pictures, one per monitor, kept by the caller until it calls this again with none
// (count 0): from then on the live screen is read.
void SetStillParts(const CStillPart* parts, int count);
// Whether the screen is frozen: reads go to the still.
bool ScreenIsStill();
// Copies the desktop rectangle area from the still into dest (rows of stride pixels from the
// top); pixels off the monitors become black, as a copy from the screen gives them. False, and
// dest untouched, when the screen is not frozen.
bool ReadStill(const RECT& area, uint32_t* dest, int stride);
