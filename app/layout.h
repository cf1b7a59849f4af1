// Packs the panel's chosen rows from the top and sizes the panel to them.
#pragma once
#include <windows.h>

void LayoutRows(HWND panel);
// Before the panel is destroyed: removes what the layout noted on it.
void ForgetLayout(HWND panel);
