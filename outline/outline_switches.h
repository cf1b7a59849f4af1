// The panel menu's two outline switches: "三角形を表示(&T)" and "円を表示(&R)".
#pragma once
#include <windows.h>

// The check marks of both items follow the settings.
void CheckOutlineItems(HWND panel);
// IDM_OUTLINE or IDM_CIRCLES: flips its setting and its check mark and redraws the outline.
void ToggleOutlineItem(HWND panel, int id);
