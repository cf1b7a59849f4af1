// Leaving Kowrel's own windows out of screen captures, where the system can: then the loupe
// shows what lies under the markers and the panel. Elsewhere the loupe keeps away from the area
// it shows.
#pragma once
#include <windows.h>

// SetWindowDisplayAffinity's value that leaves a window out of captures.
enum { kExcludeFromCapture = 0x11 };

// Whether a system of this version leaves windows out of captures: Windows 10 version 2004
// (build 19041) and later, when it offers SetWindowDisplayAffinity.
bool CaptureExclusionSupported(DWORD major, DWORD minor, DWORD build, bool functionFound);
// The same for the running system (its real version, looked up once).
bool CanExcludeFromCapture();
// Leaves the window out of captures where the system can; true when it did.
bool ExcludeFromCapture(HWND window);
// Whether the window is left out of captures now (the system reads its affinity back).
bool IsExcludedFromCapture(HWND window);
