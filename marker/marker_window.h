// The marker window's behaviour: dragging, alignment, nudging, turning, cursors and keys.
#pragma once
#include <windows.h>

class CTen;

INT_PTR CALLBACK MarkerDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void InitWindow(HWND window, CTen& ten);
BOOL SetMarkerCursor(CTen& ten);
void UpdateCursor(CTen& ten, bool shift);
void BeginDrag(CTen& ten, bool ctrl, bool shift);
void DragMove(CTen& ten, bool alt, bool ctrl);
void TurnToCursor(CTen& ten);
void Rotate(CTen& ten, int step);
void Nudge(CTen& ten, int dx, int dy);

// The tip a drag proposes for a cursor displacement (dx, dy) since the press, after the Ctrl and
// Alt alignment rules and the clamp to a screen of the given size.
POINT DragTarget(const CTen& ten, int dx, int dy, bool alt, bool ctrl, int screenWidth, int screenHeight);
// The direction 0 to 7 of the sector that holds (dx, dy), or -1 for (0, 0).
int TurnSector(int dx, int dy);
// muki after a key turn by step.
int RotatedMuki(int muki, int step);
