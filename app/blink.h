// Blinking the markers so that the user finds them.
#pragma once
#include <windows.h>

void BlinkMarkers(HWND panel);
void OnBlinkTimer(HWND panel);
