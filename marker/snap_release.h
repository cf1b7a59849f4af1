// Snapping a released marker onto the corner or edge of the picture under its tip.
#pragma once
#include <windows.h>

class CTen;

// Whether a left-button release ends a drag that snapping applies to: snapping is on, Space is not
// held, the marker is user-placed (0 to 4) and was moving (dragMode 2) with its tip moved.
bool SnapWanted(const CTen& ten, bool spaceHeld);

// The tip a release snaps to: the feature of the picture under the tip within kSnapRadius, with
// Kowrel's own windows left out, kept on the monitors and away from the reference partner.
// False when there is none or it is the tip itself.
bool SnapTarget(const CTen& ten, POINT& target);

enum {
    kSnapTimer = 0x130,     // the marker window's timer for a snap after its release
    kSnapDelay = 40,        // ms for the windows beneath to repaint
};

// A release of ten that snaps: the snap follows after kSnapDelay (its window's kSnapTimer).
void ScheduleSnap(const CTen& ten);
// The timer fired: stops it; true when a snap was still due for this window.
bool TakeScheduledSnap(HWND marker);
// A new press or the end of the window: no snap is due any more.
void CancelSnap(HWND marker);
// Whether a snap is still due (for tests).
bool SnapPending();

// After a snapped release: shows the loupe at the snapped tip for a moment (when it is switched on).
void ShowLoupeAtSnappedTip(CTen& ten);
