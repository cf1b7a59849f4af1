// The settings dialog frame: its records, tabs and buttons.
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
