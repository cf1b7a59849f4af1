// Snapping a released marker onto the corner or edge of the picture under its tip.
#pragma once
#include <windows.h>

class CTen;

// Whether a left-button release ends a drag that snapping applies to: snapping is on, Space is not
// held, the marker is user-placed (0 to 4) and was moving (dragMode 2) with its tip moved.
bool SnapWanted(const CTen& ten, bool spaceHeld);

// The tip a release snaps to, read from the screen as it is now: the feature of the picture under
// the tip within kSnapRadius, with Kowrel's own windows left out, kept on the monitors and away
// from the reference partner. False when there is none or it is the tip itself.
bool SnapTarget(const CTen& ten, POINT& target);

enum {
    kSnapTimer = 0x130,      // the marker window's timer while a snap waits for the screen
    kSnapPoll = 8,           // ms between two looks at the screen beneath
    kSnapWaitLimit = 300,    // ms after which the screen is read as it is
};

// A release of ten that snaps. Where the system can leave windows out of captures they are left
// out; the marker and the outline, where the system does not leave them out, take their pixels
// around the tip off the screen (the loupe goes with the end of the drag). The marker window's
// kSnapTimer then looks at the screen until the picture beneath has repainted. On a frozen screen
// nothing steps aside: kSnapTimer comes once, right after the release, and reads the still.
void ScheduleSnap(CTen& ten);
// What a look at the screen found.
enum { kSnapWaiting = 0, kSnapFound = 1, kSnapNothing = 2 };
// The timer fired for marker: kSnapWaiting while the screen beneath still shows Kowrel, else the
// snap is over (target set for kSnapFound); the caller places the marker, then calls FinishSnap.
int TakeSnapStep(HWND marker, POINT* target);
// Puts the marker back (at its place now) and ends what the snap set aside.
void FinishSnap(CTen& ten);
// A new press, an arrow key, a turn or the end of the window: no snap is due any more; a marker
// set aside comes back where it is.
void CancelSnap(HWND marker);
// While the marker is away it keeps the mouse: whether a press at the screen point p lies on its
// shape at its place, where it would have reached it.
bool PressReachesAwayMarker(const CTen& ten, POINT p);
// Whether a snap is still due (for tests).
bool SnapPending();
// Whether the marker of a snap still due keeps the mouse: only while its pixels are away.
bool SnapHoldsMouse();
// The time from the last snapping release to the marker on its snapped place (or back where it
// was released), in milliseconds; negative before the first.
double LastSnapMilliseconds();

// After a snapped release: shows the loupe at the snapped tip for a moment (when it is switched on).
void ShowLoupeAtSnappedTip(CTen& ten);
