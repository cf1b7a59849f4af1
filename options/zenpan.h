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

// What the text of a count edit (the turn edit, the pixel edit) gives while it is typed.
struct CCountEntry {
    unsigned value;     // the value to store: the number clamped into range, or the stored one
    bool rewriteNow;    // the text must be replaced by value at once (above the range, or no digits)
};

// Empty text and numbers below the range are left for the user to go on typing; they are
// replaced only when the edit loses the focus (CountTextDiffers).
CCountEntry ReadCountText(const wchar_t* text, unsigned stored, unsigned minimum, unsigned maximum);
// Whether an edit that loses the focus with this text must be rewritten to show value.
bool CountTextDiffers(const wchar_t* text, unsigned value);
