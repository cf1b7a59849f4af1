// The menu item "吸着(&N)": snapping on or off, with its check mark and the capture exclusion of
// Kowrel's own windows following the setting.
#pragma once
#include <windows.h>

// Puts the check mark and the capture exclusion in line with g_view.snap.
void ShowSnapSetting(HWND panel);
// IDM_SNAP: switches snapping.
void ToggleSnap(HWND panel);
