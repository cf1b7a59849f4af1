// A dialog that moves to a monitor of another scale (WM_DPICHANGED): its controls, their font and
// its own rectangle follow, so that nothing is clipped. Markers and measurements stay in physical
// pixels and do not take part.
#pragma once
#include <windows.h>

// Sent to a child after its dialog took a new scale (Windows 10 1607 headers and later).
#ifndef WM_DPICHANGED_AFTERPARENT
#define WM_DPICHANGED_AFTERPARENT 0x02E3
#endif
// Asks a window about to take a new scale for its size there (Windows 10 1703 and later).
#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif

// A font of that description, made the first time it is asked for and kept for the life of the
// program: the same handle for every later request.
HFONT SharedScaledFont(const LOGFONTW& description);

// The scale of the monitor the window is on (96 where the system cannot tell).
int WindowDpi(HWND window);

// At creation: notes the dialog's scale and takes the scaling on a change into the program's own
// hands (the system's automatic dialog scaling is switched off where it exists).
void NoteDialogDpi(HWND dialog);

// WM_DPICHANGED: wParam's new scale and lParam's suggested window rectangle. Scales the position and
// size of every child window (pages of a dialog included) from the noted scale, gives them the
// dialog font at the new scale and moves the dialog into the suggested rectangle. A font is scaled
// from the one the window had before its first move (a list view's header takes its list's), so
// that after moves back and forth it is the font one move would give.
void FollowDpiChange(HWND dialog, WPARAM wParam, LPARAM lParam);

// A child dialog (a page) made inside a dialog whose scale is noted: where the window system made
// it at a scale of its own, its controls and their fonts take the dialog's. True when they did.
bool TakeDialogScale(HWND child, HWND dialog);

// Before the dialog is destroyed: removes the noted scale.
void ForgetDialogDpi(HWND dialog);

// The noted scale of the dialog that holds the window (itself or its top-level ancestor); the
// window's own scale when none is noted.
int DialogDpi(HWND window);

// Pixel lengths of the dialog's layout at its noted scale (a length at 96 dpi).
int DialogPixels(HWND dialog, int pixelsAt96);

// The window rectangle around a client rectangle, for the window's styles and menu at a scale:
// AdjustWindowRectExForDpi where the system has it (Windows 10 version 1607 and later), else
// AdjustWindowRectEx, which knows only the system's scale.
RECT WindowRectForClient(HWND window, const RECT& client, int dpi);
