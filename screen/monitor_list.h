// The monitors of the desktop as the window system reports them, in virtual-screen pixels.
// Read once and kept, so that a drag step costs no window calls; read again after a display
// change or a change of the work area.
#pragma once
#include "core/monitors.h"

// The kept list, read on first use; never empty.
const CMonitorList& Monitors();
// The bounding box of the kept list's monitors (the virtual screen).
const RECT& DesktopRect();
// Reads the list again at once and keeps it.
const CMonitorList& ReadMonitors();
// WM_DISPLAYCHANGE or a changed work area: the next Monitors() reads the list again.
void ForgetMonitors();
