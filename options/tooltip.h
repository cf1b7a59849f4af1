// Tooltips for the controls of one dialog, fed by a thread message hook.
#pragma once
#include <windows.h>

class CTooltip {
public:
    CTooltip();
    virtual ~CTooltip();

    bool Attach(HWND dialog);
    void Detach();

    HWND tipWindow;
    HWND dialog;
    HHOOK hook;
    int slot;
};

// One record per hook procedure: 0 the settings frame, 1 the general page, 2 the each-point page.
extern CTooltip* g_tooltipSlot[3];

LRESULT CALLBACK TooltipHook0(int code, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TooltipHook1(int code, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TooltipHook2(int code, WPARAM wParam, LPARAM lParam);
