// Runs the real panel inside a test process: created by the program's own code, with its
// messages passed through the program's own loop chain (accelerators, dialog navigation).
#pragma once
#include <windows.h>
#include <functional>

class CTen;

// Creates the panel (which reads the settings file beside the test program and shows itself).
HWND StartPanel();
// Pumps through the program's loop chain until cond() holds or the time is up; notes WM_QUIT.
bool PumpPanel(const std::function<bool()>& cond, DWORD timeoutMs = 3000);
// PumpPending through the program's loop chain: until the queue was empty at two looks in a row.
void PumpPanelPending(DWORD timeoutMs = 1000);
// Ends the blink that the start (or an apply) began at once, through the panel's own last blink
// tick: the markers are then as they are once blinking is over. For tests that begin from that
// steady state; the blink itself is the panel tests' own. True when no marker blinks afterwards.
bool FinishBlinking();
// Ends the panel through its exit command, if it is still there, and waits for the quit message.
void EndPanel();

// Pumps until no marker blinks any more (what the screen shows of them holds still then).
bool PumpUntilMarkersRest(DWORD timeoutMs = 5000);

bool QuitSeen();
int QuitCode();

// Screen point on the body of a marker, at its label centre (inside its region).
POINT MarkerBody(HWND marker);
// A screen point on the marker's body that no other shown marker covers, nearest to its label.
POINT FreeBodyPoint(const CTen& ten);
