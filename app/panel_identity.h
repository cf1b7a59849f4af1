// How a Kowrel panel is known from outside its own code: by a window property set at its creation
// whose value is its process's id. Its caption changes (frozen, the record note); that does not.
// Shared by the program (the second start's single-instance rule), its tools and the tests.
#pragma once
#include <windows.h>

// Marks the panel when it is created; the mark goes with WM_DESTROY.
void MarkPanel(HWND panel);
void UnmarkPanel(HWND panel);
// Whether a window is a Kowrel panel, of any process.
bool IsPanel(HWND window);
// The marked dialog window that belongs to Kowrel process processId (0: any process), or null.
HWND FindPanel(DWORD processId);
