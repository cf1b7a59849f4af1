// The "Calibration" submenu of the panel: the saved calibrations (the one in use checked), saving
// the current one under a name, and the dialog that renames and deletes them.
#pragma once
#include <windows.h>
#include <string>
#include "core/calibration.h"

// The submenu, or null.
HMENU CalibrationMenu(HWND panel);
// Lists the saved calibrations after the two commands, the one in use checked.
void RefreshCalibrationMenu(HWND panel);
// A saved calibration chosen: the reference, its markers, the value and the unit name change.
// False when there is no such calibration. The caller lays out the panel's rows again.
bool ApplyCalibration(HWND panel, int index);
// Asks for a name and keeps the current calibration under it. False when nothing was kept.
bool SaveCurrentCalibration(HWND panel);
// Keeps the current calibration under a name, replacing one of that name. False when the name is
// empty or too long, or the list is full.
bool KeepCurrentCalibration(HWND panel, const wchar_t* name);
// The dialog that renames and deletes.
void ManageCalibrations(HWND panel);
// Renames or deletes one; false for an index out of range, or a new name that is empty, too long
// or taken by another.
bool RenameCalibration(HWND panel, int index, const wchar_t* name);
bool DeleteCalibration(HWND panel, int index);
// The manage dialog's note on the entries of the settings file that are not used, by reason;
// empty when every entry is used.
std::wstring SkippedCalibrationsText(const CCalibrationSkips& skips);
