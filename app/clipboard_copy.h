// The copy command: the panel's rows and the vertex markers as text on the clipboard.
#pragma once
#include <windows.h>
#include <string>

// The text of the measurement as the panel shows it now: its labels and fields, the rows in the
// panel's order, then the shown vertex markers.
std::wstring PanelClipboardText(HWND panel);
// Puts the measurement on the clipboard. A clipboard that another program keeps open is tried
// again for a short while; then the copy fails with a beep. False when it failed.
bool CopyMeasurement(HWND panel);
