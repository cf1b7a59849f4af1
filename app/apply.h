// Taking over or discarding what the settings dialog edited.
#pragma once
#include <windows.h>

void ApplySettings(HWND panel);
void CloseSettings(HWND panel);
