// The colour picker with its caption, and the marker swatches of the each-point page.
#pragma once
#include <windows.h>

class CMyColorDialog {
public:
    explicit CMyColorDialog(COLORREF* customColours);
    virtual ~CMyColorDialog();

    // Runs the system picker, preset to colour; colour takes the pick only when confirmed.
    // The picker's loop may close the settings dialog: pass a colour that outlives it (a local).
    void Choose(const wchar_t* caption, HWND owner, COLORREF& colour);
    static UINT_PTR CALLBACK HookProc(HWND picker, UINT message, WPARAM wParam, LPARAM lParam);

    COLORREF* makeIro;
    const wchar_t* title;
};

// The picker now open, read by its hook.
extern CMyColorDialog* g_colorDialog;

class CMyPicture {
public:
    CMyPicture();
    virtual ~CMyPicture();

    void Draw(HWND dialog, COLORREF haikei, COLORREF mojiIro);

    int controlId;
    HBITMAP bitmap;
    wchar_t label[8];
};
