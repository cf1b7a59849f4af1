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
// Raises Kowrel's topmost windows now, in their order: the panel (when it stays in front), the
// outline, the markers, the loupe. While another program's menu, tooltip, drop-down list or
// topmost window lies over one of them, the raise waits until it has gone.
void BringKowrelToFront();
// How many times they were raised since the start (for tests).
int FrontRaises();
