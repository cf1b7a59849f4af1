// The size of the primary screen, read once and again after a display change. Reading the system
// metrics is a slow call on some systems, and a drag needs the size on every mouse move.
#pragma once
#include <windows.h>

SIZE ScreenSize();
// The display changed (WM_DISPLAYCHANGE): the next ScreenSize reads the metrics again.
void ForgetScreenSize();
