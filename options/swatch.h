// A marker swatch of the each-point page: a small copy of a marker in its colours.
#pragma once
#include <windows.h>

// The swatch's size at a scale (17 x 28 pixels at 96 dpi).
SIZE SwatchSize(int dpi);

class CMyPicture {
public:
    CMyPicture();
    virtual ~CMyPicture();

    // Draws the swatch at the scale of the dialog that holds the page, in a bitmap of that size.
    void Draw(HWND dialog, COLORREF haikei, COLORREF mojiIro);

    int controlId;
    HBITMAP bitmap;
    wchar_t label[8];
};
