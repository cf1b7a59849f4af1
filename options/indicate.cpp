// Not yet built.
#include "options/indicate.h"
// Keeps the caller's pointer, not a copy, so the colours must outlive the record.
COptionIndicate::COptionIndicate(COLORREF* customColours) : makeIro(customColours) {}
COptionIndicate::~COptionIndicate() {}
void FillIndicate(COptionIndicate&) {}
INT_PTR CALLBACK EachPointPageProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
