// Not yet built.
#include "options/option_dlg.h"
COptionDlg::COptionDlg() : page(0), selection(0), pageWindow(nullptr), tabWindow(nullptr) {}
COptionDlg::~COptionDlg() {}
void OpenSettings(HWND) {}
// FALSE tells the dialog manager that the message was not handled, so its default processing
// follows.
INT_PTR CALLBACK SettingsDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
void PlacePage(HWND, HWND) {}
