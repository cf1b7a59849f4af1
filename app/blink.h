// Which markers are on screen, their blinking, and the panel's reference field.
#pragma once
#include <windows.h>

class CTen;

// The visibility rule: whether a marker belongs on the screen by the settings. Centre markers
// are shown only when the last recompute placed them, as well.
bool IsMarkerWanted(const CTen& ten);

void BlinkMarkers(HWND panel);
void OnBlinkTimer(HWND panel);
void OnReferenceChanged(HWND panel);
// The reference field lost the focus: an empty field shows scale again.
void OnReferenceLeft(HWND panel);
