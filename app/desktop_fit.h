// Keeping the user-placed markers and the panel on the desktop's monitors: at start-up and after a
// display change (a monitor added, removed or resized).
#pragma once
#include <windows.h>
#include "core/monitors.h"

// Brings the saved tips of markers 0 to 4 into the placement area of the monitor nearest to each
// (records only; no window needed).
void FitMarkersToDesktop(const CMonitorList& desktop);

// WM_DISPLAYCHANGE: reads the monitors again, brings the user-placed markers that are off every
// monitor, and the panel when it is not wholly on one, back onto the nearest monitor and
// recomputes the measurement.
void FitToChangedDesktop(HWND panel);
