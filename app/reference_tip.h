// The tooltip of the panel's reference field and its arrows: what the number there means.
#pragma once
#include <windows.h>

// At start-up: the tooltip window (owned by the panel, so it goes with it) and its two tools.
void AddReferenceTip(HWND panel);
// The tooltip window, for tests; null before AddReferenceTip.
HWND ReferenceTipWindow();
