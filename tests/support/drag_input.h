// Dragging a marker with the real mouse, as a hand does: pressed on its body, moved in a few steps,
// released a moment after the last move.
#pragma once
#include <windows.h>

class CTen;

// Drags the marker so that its tip ends at tip, through `steps` moves, releases the button restMs
// after the last move and waits until a snap of the release is done. False when the press, a
// move or the release did not reach the marker.
bool DragTipTo(CTen& ten, POINT tip, int steps = 4, DWORD restMs = 80);
