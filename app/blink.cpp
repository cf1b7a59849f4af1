// Not yet built.
#include "app/blink.h"
bool IsMarkerWanted(const CTen&) { return false; }
void BlinkMarkers(HWND) {}
void OnBlinkTimer(HWND) {}
void OnReferenceChanged(HWND) {}
void OnReferenceLeft(HWND) {}
