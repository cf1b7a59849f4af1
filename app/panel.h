// The measurement panel: its dialog procedure, start-up and exit sequences, and the About box.
#pragma once
#include <windows.h>

INT_PTR CALLBACK PanelDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

void InitPanel(HWND panel);
void ExitPanel(HWND panel);
// Saves as ExitPanel does when Windows ends the session, without destroying anything.
void SaveForEndSession(HWND panel);
