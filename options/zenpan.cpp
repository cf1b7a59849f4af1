// Not yet built.
#include "options/zenpan.h"
COptionZenpan::COptionZenpan() {}
COptionZenpan::~COptionZenpan() {}
void FillZenpan(COptionZenpan&) {}
// FALSE leaves every message to the dialog manager; for WM_INITDIALOG it also means no default
// focus is set.
INT_PTR CALLBACK GeneralPageProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
void FillRowList(HWND, COptionZenpan&) {}
void StoreRowChecks(HWND, COptionZenpan&) {}
void UpdateAngleControls(COptionZenpan&, HWND) {}
