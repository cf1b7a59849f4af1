// The settings dialog frame: tabs, buttons, and placing a page over the tab control.
#pragma once
#include <windows.h>
#include "options/tooltip.h"

class COptionDlg {
public:
    COptionDlg();
    virtual ~COptionDlg();

    int page;
    int selection;
    HWND pageWindow;
    HWND tabWindow;
    CTooltip tooltip;
};

void OpenSettings(HWND owner);
INT_PTR CALLBACK SettingsDlgProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam);
void PlacePage(HWND tab, HWND page);
// A page's WM_PAINT: the whole client area in the dialog background colour.
void PaintPage(HWND page);
