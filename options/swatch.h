// A marker swatch of the each-point page: a small copy of a marker in its colours.
#pragma once
#include <windows.h>

class CMyPicture {
public:
    CMyPicture();
    virtual ~CMyPicture();

    void Draw(HWND dialog, COLORREF haikei, COLORREF mojiIro);

    int controlId;
    HBITMAP bitmap;
    wchar_t label[8];
};
