#include "options/text_fit.h"
#include <vector>

int ControlTextWidth(HWND control, const wchar_t* text, bool prefix)
{
    HDC dc = GetDC(control);
    if (!dc) {
        return 0;
    }
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    RECT r = {0, 0, 0, 0};
    DrawTextW(dc, text, -1, &r, DT_CALCRECT | DT_SINGLELINE | (prefix ? 0 : DT_NOPREFIX));
    if (old) {
        SelectObject(dc, old);
    }
    ReleaseDC(control, dc);
    return r.right - r.left;
}

int ButtonWidthForText(HWND button, int margin)
{
    const int length = GetWindowTextLengthW(button);
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(button, text.data(), length + 1);
    // As the button draws it: its edge, then the focus rectangle two pixels inside it.
    const int frame = GetSystemMetrics(SM_CXEDGE) + 2;
    return ControlTextWidth(button, text.data(), true) + 2 * (frame + margin);
}
