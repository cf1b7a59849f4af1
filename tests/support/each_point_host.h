// Hosts the each-point page for tests: frame 141 with a small procedure, page 143 on its
// tab control, and the page's record in g_optionIndicate.
#pragma once
#include <windows.h>

class COptionIndicate;

class CEachPointHost {
public:
    // Creates the record from g_view (FillIndicate) and the hidden frame; no page yet.
    CEachPointHost();
    // Destroys the frame with its page, deletes the record and clears g_optionIndicate.
    ~CEachPointHost();
    CEachPointHost(const CEachPointHost&) = delete;
    CEachPointHost& operator=(const CEachPointHost&) = delete;

    // Creates page 143 (destroying one shown before), as a tab switch does.
    HWND OpenPage();
    void ClosePage();
    // Shows the frame and makes it the foreground window, for real input.
    bool Activate();
    // Dispatches pending messages and returns how many WM_APP_PAGE_CHANGED reached the frame.
    int TakeChanges();

    HWND frame;
    HWND tab;
    HWND page;
    COptionIndicate* record;
};

// The colour of pixel (x, y) of a bitmap that is not selected into any device context.
COLORREF BitmapPixel(HBITMAP bitmap, int x, int y);
// Whether any pixel of a 17 x 28 swatch bitmap has the colour.
bool AnyPixel(HBITMAP bitmap, COLORREF colour);
