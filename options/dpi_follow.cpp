#include "options/dpi_follow.h"
#include <commctrl.h>
#include <wchar.h>
#include <vector>
#include "core/dpi_scale.h"

namespace {

const wchar_t kDpiProperty[] = L"KOWREL_DPI";

// Fonts made for a scale live as long as the program, one per face and height in use: each is
// made once, however many windows and moves use it (windows keep using the fonts they were given,
// so none is deleted).
struct CScaledFont {
    LOGFONTW logFont;
    HFONT font;
};
std::vector<CScaledFont> g_fonts;

} // namespace

HFONT SharedScaledFont(const LOGFONTW& wanted)
{
    for (const CScaledFont& kept : g_fonts) {
        const LOGFONTW& f = kept.logFont;
        if (f.lfHeight == wanted.lfHeight && f.lfWidth == wanted.lfWidth && f.lfWeight == wanted.lfWeight &&
            f.lfItalic == wanted.lfItalic && f.lfUnderline == wanted.lfUnderline &&
            f.lfStrikeOut == wanted.lfStrikeOut && f.lfCharSet == wanted.lfCharSet &&
            f.lfQuality == wanted.lfQuality && wcscmp(f.lfFaceName, wanted.lfFaceName) == 0) {
            return kept.font;
        }
    }
    HFONT font = CreateFontIndirectW(&wanted);
    if (font) {
        g_fonts.push_back(CScaledFont{wanted, font});
    }
    return font;
}

namespace {

int NotedDpi(HWND dialog)
{
    const int dpi = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(dialog, kDpiProperty)));
    return dpi > 0 ? dpi : kBaseDpi;
}

struct CScaling {
    HWND parent;
    int newDpi;
    int oldDpi;
};

void ScaleChildren(HWND parent, int newDpi, int oldDpi);

// The window's own font at the new scale: the same face, its height scaled. Windows without a
// font of their own keep none.
void ScaleFont(HWND window, int newDpi, int oldDpi)
{
    HFONT current = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    LOGFONTW logFont;
    if (!current || GetObjectW(current, sizeof(logFont), &logFont) != sizeof(logFont)) {
        return;
    }
    logFont.lfHeight = ScaleByDpi(logFont.lfHeight, newDpi, oldDpi);
    logFont.lfWidth = ScaleByDpi(logFont.lfWidth, newDpi, oldDpi);
    HFONT font = SharedScaledFont(logFont);
    if (font) {
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
}

// A list view's columns keep their share of its width.
void ScaleColumns(HWND window, int newDpi, int oldDpi)
{
    wchar_t name[32] = L"";
    GetClassNameW(window, name, 32);
    if (wcscmp(name, WC_LISTVIEWW) != 0) {
        return;
    }
    HWND header = reinterpret_cast<HWND>(SendMessageW(window, LVM_GETHEADER, 0, 0));
    const int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    for (int i = 0; i < columns; ++i) {
        const int width = static_cast<int>(SendMessageW(window, LVM_GETCOLUMNWIDTH, i, 0));
        SendMessageW(window, LVM_SETCOLUMNWIDTH, i, MAKELPARAM(ScaleByDpi(width, newDpi, oldDpi), 0));
    }
}

BOOL CALLBACK ScaleChild(HWND child, LPARAM data)
{
    const CScaling& s = *reinterpret_cast<const CScaling*>(data);
    // Direct children only; their own children follow through the recursion below.
    if (GetParent(child) != s.parent) {
        return TRUE;
    }
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, s.parent, reinterpret_cast<POINT*>(&r), 2);
    const RECT scaled = ScaleRectByDpi(r, s.newDpi, s.oldDpi);
    SetWindowPos(child, nullptr, scaled.left, scaled.top, scaled.right - scaled.left, scaled.bottom - scaled.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    ScaleFont(child, s.newDpi, s.oldDpi);
    ScaleColumns(child, s.newDpi, s.oldDpi);
    ScaleChildren(child, s.newDpi, s.oldDpi);
    return TRUE;
}

void ScaleChildren(HWND parent, int newDpi, int oldDpi)
{
    CScaling s = {parent, newDpi, oldDpi};
    EnumChildWindows(parent, ScaleChild, reinterpret_cast<LPARAM>(&s));
}

} // namespace

int WindowDpi(HWND window)
{
    typedef UINT(WINAPI * GetDpi)(HWND);
    static const GetDpi getDpi = reinterpret_cast<GetDpi>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpi) {
        const UINT dpi = getDpi(window);
        if (dpi > 0) {
            return static_cast<int>(dpi);
        }
    }
    HDC dc = GetDC(window);
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : kBaseDpi;
    if (dc) {
        ReleaseDC(window, dc);
    }
    return dpi > 0 ? dpi : kBaseDpi;
}

void NoteDialogDpi(HWND dialog)
{
    SetPropW(dialog, kDpiProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(WindowDpi(dialog))));
    typedef BOOL(WINAPI * SetBehavior)(HWND, int, int);
    static const SetBehavior setBehavior = reinterpret_cast<SetBehavior>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetDialogDpiChangeBehavior")));
    if (setBehavior) {
        const int all = 0x0001 | 0x0002 | 0x0004;   // DDC_DISABLE_ALL, _RESIZE, _CONTROL_RELAYOUT
        setBehavior(dialog, all, all);
    }
}

void FollowDpiChange(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    const int newDpi = HIWORD(wParam);
    const int oldDpi = NotedDpi(dialog);
    if (newDpi > 0 && newDpi != oldDpi) {
        SendMessageW(dialog, WM_SETREDRAW, FALSE, 0);
        ScaleChildren(dialog, newDpi, oldDpi);
        SendMessageW(dialog, WM_SETREDRAW, TRUE, 0);
        SetPropW(dialog, kDpiProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(newDpi)));
    }
    const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
    if (suggested) {
        SetWindowPos(dialog, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RedrawWindow(dialog, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

bool TakeDialogScale(HWND child, HWND dialog)
{
    if (!GetPropW(dialog, kDpiProperty)) {
        return false;    // not noted yet: the dialog is being made, at the child's own scale
    }
    const int to = NotedDpi(dialog);
    const int from = WindowDpi(child);
    if (to == from) {
        return false;
    }
    ScaleChildren(child, to, from);
    ScaleFont(child, to, from);
    return true;
}

void ForgetDialogDpi(HWND dialog)
{
    RemovePropW(dialog, kDpiProperty);
}

int DialogDpi(HWND window)
{
    HWND root = GetAncestor(window, GA_ROOT);
    const int dpi = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(root ? root : window, kDpiProperty)));
    return dpi > 0 ? dpi : WindowDpi(window);
}

int DialogPixels(HWND dialog, int pixelsAt96)
{
    return ScaleByDpi(pixelsAt96, NotedDpi(dialog), kBaseDpi);
}
