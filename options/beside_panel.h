// Moves a dialog beside the window that owns it (the panel), on the owner's monitor, clear of what
// is being measured.
#pragma once
#include <windows.h>
#include <vector>

// What a dialog beside the panel keeps clear of besides the panel: must (the triangle being
// measured and its markers), and rather, where there is room (the reference markers). Given by
// the program; none without.
typedef void (*CBesideObstacles)(std::vector<RECT>* must, std::vector<RECT>* rather);
void SetBesideObstacles(CBesideObstacles obstacles);

// Before the dialog is shown: beside the owner where there is room on its monitor's work area,
// clear of the obstacles where that can be; elsewhere it is left where it is. Nothing happens
// without an owner or while the owner is minimised.
void MoveBesideOwner(HWND dialog, HWND owner);
// The same for a window another part of the system placed (a message box, the file dialog), at
// the rectangle it is about to take, only when that lies over the panel or the obstacles that
// must be kept clear, or off the panel's monitor's work area. True (and *rect moved) when it moves.
bool MoveOutOfTheWay(RECT* rect, HWND panel);
