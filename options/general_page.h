// The general page "全般": rows, decimals, angle unit, always on top, reference mode.
#pragma once
#include <windows.h>
#include "core/general_settings.h"
#include "options/tooltip.h"

class COptionZenpan {
public:
    COptionZenpan();
    virtual ~COptionZenpan();

    CGeneralSettings general;
    bool showModel;      // both reference markers shown
    CTooltip tooltip;
};

// Copies the live settings into the record.
void FillZenpan(COptionZenpan& record);

// The string number of a control's tip text on the page, or 0 when it has none.
int GeneralTipTextId(int controlId);

INT_PTR CALLBACK GeneralPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
void FillRowList(HWND page, COptionZenpan& record);
void StoreRowChecks(HWND page, COptionZenpan& record);
void UpdateAngleControls(COptionZenpan& record, HWND page);
