// Packs the panel's chosen rows from the top and sizes the panel to them.
#pragma once
#include <windows.h>

void LayoutRows(HWND panel);
