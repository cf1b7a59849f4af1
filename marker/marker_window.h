// The marker window's behaviour: dragging, alignment, nudging, turning, cursors and keys.
#pragma once
#include <windows.h>
#include "core/monitors.h"

class CTen;

// The window extra bytes of the marker class that hold the address of the window's record.
enum { kMarkerRecordSlot = 0 };

// Window procedure of every marker window (class "KowrelMarker"). The record comes with WM_CREATE
// and afterwards from the window's record slot, beside the "TEN_POINTER" property; a message
// without a record is left to the default.
LRESULT CALLBACK MarkerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// WM_CREATE: translucency probe (ModelA only), cursors.
void InitWindow(HWND window, CTen& ten);
// WM_SETCURSOR: the turning cursor while Shift is down, the "no" cursor over markers 5 to 11.
BOOL SetMarkerCursor(CTen& ten);
// Shift pressed or released, middle press: the cursor for the point under the mouse.
void UpdateCursor(CTen& ten, bool shift);
// Left press at the screen point cursor: notes where the drag starts and picks turning, moving or
// nothing.
void BeginDrag(CTen& ten, bool ctrl, bool shift, POINT cursor);
// Moves a dragged marker to where the cursor's displacement and the modifiers put it.
void DragMove(CTen& ten, bool alt, bool ctrl, POINT cursor);
// Turns the body into the sector of the cursor around the fixed tip.
void TurnToCursor(CTen& ten, POINT cursor);
// Shift with the left or right arrow key: one step of muki.
void Rotate(CTen& ten, int step);
// Arrow keys: one pixel, markers 0 to 4 only, never off the monitors.
void Nudge(CTen& ten, int dx, int dy);

// The tip a drag proposes for a cursor displacement (dx, dy) since the press, after the Ctrl and
// Alt alignment rules and the clamp to a screen of the given size.
POINT DragTarget(const CTen& ten, int dx, int dy, bool alt, bool ctrl, int screenWidth, int screenHeight);
// The same on a desktop of several monitors: the tip is clamped into the monitor nearest to it.
POINT DragTarget(const CTen& ten, int dx, int dy, bool alt, bool ctrl, const CMonitorList& desktop);
// The direction 0 to 7 of the sector that holds (dx, dy), or -1 for (0, 0).
int TurnSector(int dx, int dy);
// muki after a key turn by step.
int RotatedMuki(int muki, int step);
