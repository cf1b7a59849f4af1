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
