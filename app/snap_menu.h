// The snapping menu item (IDM_SNAP): snapping on or off, with its check mark following the setting.
#pragma once
#include <windows.h>

// Puts the check mark in line with g_view.snap; tells the capture which drawn pixels are Kowrel's.
void ShowSnapSetting(HWND panel);
// IDM_SNAP: switches snapping.
void ToggleSnap(HWND panel);
