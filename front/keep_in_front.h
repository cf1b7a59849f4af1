// Keeping Kowrel's topmost windows (the markers, the outline, the loupe, and the panel when it is
// set to stay in front) above other programs' ordinary windows on the screen. Some window systems
// (a Wine desktop, an X window manager) put a window that another program shows or activates above
// them on the screen although the window list still has Kowrel's in front: whenever another
// program's ordinary window is shown or becomes the foreground window, Kowrel's are raised again.
// Other programs' menus, tooltips, drop-down lists and topmost windows stay in front of Kowrel's.
#pragma once
#include <windows.h>

// Starts listening for other programs' windows being shown or activated (panel: Kowrel's panel).
void StartKeepingInFront(HWND panel);
void StopKeepingInFront();
// Raises Kowrel's topmost windows now, in their order: the panel (when it stays in front, or the
// screen is frozen), the outline, the markers, the loupe; then a frozen screen's still goes right
// under them. While another program's menu, tooltip, drop-down list or topmost window lies over
// one of them, the raise waits until it has gone; a frozen screen's still lies over every other
// program's window and does not wait.
void BringKowrelToFront();
// Raises the outline, the markers and the loupe alone, in that order.
void RaiseOutlineAndMarkers();
// How many times they were raised since the start (for tests).
int FrontRaises();
