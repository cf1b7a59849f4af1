// Placing a settings page over the tab control's display area, and painting its background.
#pragma once
#include <windows.h>

void PlacePage(HWND tab, HWND page);
// A page's WM_PAINT: the whole client area in the dialog background colour.
void PaintPage(HWND page);
