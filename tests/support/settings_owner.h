// A stand-in for the panel as owner of the settings dialog, and helpers to reach the dialog.
#pragma once
#include <windows.h>
#include <string>

// A hidden popup that handles the dialog's three commands as the panel does:
// OK applies then closes, Cancel closes, Apply applies.
HWND CreateSettingsOwner();
// Closes an open settings dialog (CloseSettings) and destroys the owner.
void DestroySettingsOwner(HWND owner);

// The page shown now, or null.
HWND SettingsPage();
bool IsApplyEnabled();
// Selects a tab the way the tab control reports a click: TCM_SETCURSEL, then TCN_SELCHANGE.
void SwitchSettingsTab(int index);
// Sends WM_COMMAND with the control's id and notification code to the control's parent.
void SendControlCommand(HWND dialog, int id, WORD code);
// Selects an item of a combo box (or none, with -1) and reports CBN_SELCHANGE as a user's choice would.
void ChooseComboItem(HWND page, int id, int index);
std::wstring ComboItemText(HWND page, int id, int index);
// Takes every WM_APP_PAGE_CHANGED queued for the frame; true when there was one.
bool TakePageChanged();
// The number of tooltip windows of this thread.
int CountThreadTooltips();
