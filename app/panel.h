// The measurement panel: its dialog procedure, start-up and exit sequences, and the About box.
#pragma once
#include <windows.h>

INT_PTR CALLBACK PanelDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

void InitPanel(HWND panel);
// Ends the panel and everything it made, after the results are written; with rows that cannot be
// written it asks first (results/unsaved_results.h). False when the user chose to go on: nothing ended.
bool ExitPanel(HWND panel);
// Saves as ExitPanel does when Windows ends the session, without destroying anything.
void SaveForEndSession(HWND panel);
