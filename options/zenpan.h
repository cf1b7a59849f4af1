// The general page "全般": rows, decimals, angle unit, always on top, reference mode.
#pragma once
#include <windows.h>
#include "options/tooltip.h"

class COptionZenpan {
public:
    COptionZenpan();
    virtual ~COptionZenpan();

    bool showCheck[10];
    int showIchi[10];
    bool temae;
    int decimalLength;
    int angleKind;
    int decimalDegree;
    int decimalRadian;
    int decimalGrad;
    int decimalPercent;
    int decimalMil;
    int decimalOthers;
    unsigned circ;
    int decimalSquare;
    int decimalGaisetsuen;
    unsigned modelRadio;
    bool showModel;
    unsigned unit;
    CTooltip tooltip;
};

// Copies the live settings into the record.
void FillZenpan(COptionZenpan& record);

INT_PTR CALLBACK GeneralPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
void FillRowList(HWND page, COptionZenpan& record);
void StoreRowChecks(HWND page, COptionZenpan& record);
void UpdateAngleControls(COptionZenpan& record, HWND page);
