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
// F3 pressed while a marker is dragged (the mouse captured, so the accelerator does nothing):
// freezes at once where the dragged marker stays in sight for the picture, and the drag goes on
// over the still; where it would be hidden for the picture (which may end the drag and would leave
// nothing under the cursor), the freeze waits for the drag's end. F3 again before it takes it back.
// True when msg was that key.
bool OnFreezeKeyDuringDrag(const MSG& msg, HWND panel);
// ID_TIMER_FREEZE_AT_RELEASE: freezes once the drag and its snap are over. False for any other timer.
bool OnFreezeTimer(HWND panel, WPARAM timer);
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
