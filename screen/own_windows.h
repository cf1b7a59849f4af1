// Kowrel's own top-level windows, as the screen code sees them: the panel, the settings dialog,
// the markers (found through their records) and every window owned by one of them.
#pragma once
#include <windows.h>
#include <vector>

// Whether a top-level window belongs to Kowrel.
bool IsOwnWindow(HWND window);
// Kowrel's top-level windows of this thread, shown or not.
std::vector<HWND> OwnWindows();
