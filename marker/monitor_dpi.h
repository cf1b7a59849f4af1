// The scale (dots per inch) of each monitor, for the markers: a marker takes the scale of the
// monitor its tip is on. Read from the system once per monitor and kept, so that a drag step
// costs no window call.
#pragma once
#include <windows.h>

// The scale of the monitor nearest to the screen point (96 where the system cannot tell).
int DpiAtPoint(int x, int y);
// A display or scale change: every monitor's scale is read again when next asked for.
void ForgetMonitorDpis();
// Tests: the scale the monitor with these bounds has, in place of the system's (Wine gives every
// monitor the same scale); a dpi of 0 gives it back to the system.
void OverrideMonitorDpi(const RECT& bounds, int dpi);
// Tests: a function that stands in for the system's reading of a monitor's scale (null: the
// system's again), as when the scales change in the system's settings.
void SetMonitorDpiReaderForTests(int (*reader)(const RECT& bounds));
