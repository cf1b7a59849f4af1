// The panel's menu item "ルーペ(&L)": switches the loupe on and off, its check mark following.
#pragma once
#include <windows.h>

// Start-up: the check mark as read from the settings, and the panel left out of screen
// captures where the system can, so that the loupe shows what lies under it.
void InitLoupeSwitch(HWND panel);
// The menu command: the loupe on or off; a loupe on the screen goes at once.
void ToggleLoupe(HWND panel);
// The check mark of the menu item as the setting says.
void ShowLoupeCheck(HWND panel);
