// Not yet built.
#include "marker/marker_window.h"
INT_PTR CALLBACK MarkerDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
void InitWindow(HWND, CTen&) {}
BOOL SetMarkerCursor(CTen&) { return FALSE; }
void UpdateCursor(CTen&, bool) {}
void BeginDrag(CTen&, bool, bool) {}
void DragMove(CTen&, bool, bool) {}
void TurnToCursor(CTen&) {}
void Rotate(CTen&, int) {}
void Nudge(CTen&, int, int) {}
POINT DragTarget(const CTen&, int, int, bool, bool, int, int) { POINT p = {0, 0}; return p; }
int TurnSector(int, int) { return -1; }
int RotatedMuki(int muki, int) { return muki; }
