// The measurement panel: its dialog procedure, start-up and exit sequences, and the About box.
#pragma once
#include <windows.h>

class CTen;

INT_PTR CALLBACK PanelDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

void InitPanel(HWND panel);
void ExitPanel(HWND panel);
// Shows a marker with a blink count, or hides it.
void ShowMarker(CTen& ten, bool shown, int count);
// Saves as ExitPanel does when Windows ends the session, without destroying anything.
void SaveForEndSession(HWND panel);
