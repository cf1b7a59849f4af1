// "Freeze screen" (F3): the picture beneath Kowrel on every monitor, taken as the picture commands
// take it, stands still under Kowrel's windows until F3 again, the menu item again, or another
// program is activated. Meanwhile the panel stays in front with the markers, its caption says
// "frozen", and the loupe, snapping and the picture commands read the still.
#pragma once
#include <windows.h>
// ScreenFrozen(): whether the screen is frozen, kept with the still.
#include "freeze/still.h"

// IDM_FREEZE: freezes the screen, or ends the freeze.
void ToggleFreeze(HWND panel);
// Freezes the screen; false, with a beep and the screen live, when its picture cannot be had.
bool FreezeScreen(HWND panel);
// Ends the freeze: the live screen again, the panel in its own band and with its own caption.
// Nothing while the screen is live.
void EndFreeze(HWND panel);

// What the last freeze took, for tests and the benchmark, in milliseconds: from the command to the
// still shown, and of that the capture beneath Kowrel and the still's windows shown; then Kowrel's
// windows back and in front of the still.
struct CFreezeReport {
    double shownMs;
    double captureMs;
    double stillMs;
    double backMs;
    double frontMs;
};
CFreezeReport LastFreeze();
