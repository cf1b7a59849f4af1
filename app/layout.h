// Packs the panel's chosen rows from the top and sizes the panel to them.
#pragma once
#include <windows.h>

// The panel's window is its rows' client area at the panel's own scale, with the frame and menu
// bar of that scale.
void LayoutRows(HWND panel);
// WM_GETDPISCALEDSIZE: the window size the panel will take at another scale.
SIZE PanelSizeAtDpi(HWND panel, int dpi);
// Before the panel is destroyed: removes what the layout noted on it.
void ForgetLayout(HWND panel);
