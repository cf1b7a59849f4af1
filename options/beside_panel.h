// Moves a dialog beside the window that owns it (the panel), on the owner's monitor.
#pragma once
#include <windows.h>

// Before the dialog is shown: beside the owner where there is room on its monitor's work area;
// elsewhere it is left where it is. Nothing happens without an owner or while the owner is
// minimised.
void MoveBesideOwner(HWND dialog, HWND owner);
