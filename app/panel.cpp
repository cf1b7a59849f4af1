// Not yet built.
#include "app/panel.h"
INT_PTR CALLBACK PanelDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
INT_PTR CALLBACK AboutDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
void InitPanel(HWND) {}
void ExitPanel(HWND) {}
void ShowMarker(CTen&, bool, int) {}
void SaveForEndSession(HWND) {}
