// The markers' tooltips: each marker's name and what dragging, Shift and the arrow keys do with
// it, in the program's language. One tooltip window serves every marker.
#pragma once
#include <windows.h>
#include <stddef.h>

class CTen;

// The tip text of a marker (its label in it), for the markers 0 to 11; empty for any other.
void MarkerTipText(const CTen& ten, wchar_t* text, size_t capacity);
// After the marker's window is made: its tool in the tooltip window (made on first use).
void AddMarkerTip(CTen& ten);
// Whether a tooltip takes this mouse message (moves and presses) of the window it describes.
bool IsTipMouse(UINT message);
// Passes a mouse message of a marker on to the tooltip; the tip's lines wrap at a width of the
// marker's scale (dpi).
void RelayMarkerMouse(HWND marker, int dpi, UINT message, WPARAM wParam, LPARAM lParam);
// The width at which a tooltip's lines wrap, at a monitor scale.
int TipWidthAt(int dpi);
// While a marker is dragged or turned it has no tip (held), and its moves are not passed on.
void HoldMarkerTip(CTen& ten, bool held);
// The tooltip window with it, before the marker windows go.
void DestroyMarkerTips();
// The tooltip window, for tests (null before the first marker).
HWND MarkerTipWindow();
