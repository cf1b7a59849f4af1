// Not yet built.
#include "options/tooltip.h"
CTooltip* g_tooltipSlot[3] = {};
CTooltip::CTooltip() : tipWindow(nullptr), dialog(nullptr), hook(nullptr), slot(0) {}
CTooltip::~CTooltip() {}
bool CTooltip::Attach(HWND) { return false; }
void CTooltip::Detach() {}
LRESULT CALLBACK TooltipHook0(int code, WPARAM wParam, LPARAM lParam) { return CallNextHookEx(nullptr, code, wParam, lParam); }
LRESULT CALLBACK TooltipHook1(int code, WPARAM wParam, LPARAM lParam) { return CallNextHookEx(nullptr, code, wParam, lParam); }
LRESULT CALLBACK TooltipHook2(int code, WPARAM wParam, LPARAM lParam) { return CallNextHookEx(nullptr, code, wParam, lParam); }
