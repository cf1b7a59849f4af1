// The system colour picker with the caption "what - Kowrel" and the shared custom colours.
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
