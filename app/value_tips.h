// The tooltips of the panel's nine value fields: what the figure is and, on a second line, how
// sure it is ("± 0.42 mm"), computed when the tip shows, never in a drag step.
#pragma once
#include <windows.h>
#include <string>

// Makes the tooltip window and registers the nine fields.
void InitValueTips(HWND panel);
// A message taken from the queue: the mouse messages of the nine fields go on to the tooltip.
void RelayValueTipMouse(const MSG& msg);
// WM_NOTIFY of the panel: true when it was the tip asking for its text.
bool OnValueTipNotify(NMHDR* header);
// The tip's text for value row 0 to 8 in the current state.
std::wstring ValueTipText(int row);
// The tooltip window, or null.
HWND ValueTipWindow();
