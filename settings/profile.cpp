// Not yet built.
#include "settings/profile.h"
bool GetIniPath(wchar_t*, size_t) { return false; }
bool MakeIniPath(const wchar_t*, wchar_t*, size_t) { return false; }
void GetFrameArea(RECT* area) { SetRectEmpty(area); }
void LoadFramePosition(HWND, const wchar_t*) {}
void SaveFramePosition(const wchar_t*, const WINDOWPLACEMENT&) {}
void ProfileSettings(HWND, bool) {}
void ProfileTen(int, CTen&, const wchar_t*, bool, const wchar_t*) {}
