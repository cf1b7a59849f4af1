// Process start-up and the one message loop of the program.
#pragma once
#include <windows.h>

// The whole program: returns the exit code (the quit code, or non-zero when the panel cannot be made).
int KowrelMain(HINSTANCE instance);

// The signs of degrees, minutes and seconds from the string table, for the value texts.
void LoadAngleSigns();
// Start-up steps before the panel: product name, instance, accelerators, common controls.
HACCEL InitApplication(HINSTANCE instance);
// Creates the panel from template 140 as a modeless dialog; stores and returns g_hPanel.
HWND CreatePanel();
// One message through the loop's chain: accelerators, panel, settings dialog, dispatch.
void HandleLoopMessage(MSG& msg, HACCEL accelerators);
// Runs the loop until WM_QUIT and returns its code.
int RunMessageLoop(HACCEL accelerators);
