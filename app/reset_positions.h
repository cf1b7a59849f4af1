// "Reset positions": every marker and the panel back where a first start without a settings
// file puts them, on the primary monitor. Colours, rows and every other setting stay.
#pragma once
#include <windows.h>

// IDM_RESET_POSITIONS.
void ResetPositions(HWND panel);
