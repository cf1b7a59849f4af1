// The each-point page "各点": marker colours, centre markers shown, translucency.
#pragma once
#include <windows.h>
#include "options/color_dialog.h"
#include "options/swatch.h"
#include "options/tooltip.h"

struct CColorGroup {
    COLORREF haikei;
    COLORREF mojiIro;
};

struct CShowColorGroup {
    bool show;
    COLORREF haikei;
    COLORREF mojiIro;
};

class COptionIndicate {
public:
    explicit COptionIndicate(COLORREF* customColours);
    virtual ~COptionIndicate();

    bool layeredAvailable;
    bool layeredDesig;
    int layeredAlpha;
    CColorGroup model;
    CColorGroup vertexA;
    CColorGroup vertexB;
    CShowColorGroup vertexC;
    CShowColorGroup incentre;
    CShowColorGroup circumcentre;
    CShowColorGroup orthocentre;
    CShowColorGroup centroid;
    CShowColorGroup excentre;
    COLORREF* makeIro;
    CTooltip tooltip;
    CMyPicture pictures[9];
};

// Copies the live settings into the record.
void FillIndicate(COptionIndicate& record);

// The percentage shown beside the transparency trackbar: alpha * 100 / 255, cut toward zero.
void FormatAlphaPercent(int alpha, wchar_t (&text)[8]);
// The opacity for a trackbar position; a position beyond 255 (taken as unsigned) gives 255.
int AlphaFromPosition(LRESULT position);
// The string number of a control's tip text on the page, or 0 when it has none.
int TipTextId(int controlId);

INT_PTR CALLBACK EachPointPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
