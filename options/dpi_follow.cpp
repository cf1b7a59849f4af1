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
    // The property holds the number itself in place of a handle. A window without the property
    // reads as 0 and so counts as 96 dpi.
    const int dpi = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(dialog, kDpiProperty)));
    return dpi > 0 ? dpi : kBaseDpi;
}

// Carries three values through the single LPARAM of EnumChildWindows. It can live on the stack of
// ScaleChildren because the enumeration ends before that call returns.
struct CScaling {
    HWND parent;
    int newDpi;
    int oldDpi;
};

void ScaleChildren(HWND parent, int newDpi, int oldDpi);

// Where each font made for a scale came from: a font is always scaled from its origin, so that
// moves back and forth across scales give a window the font it would have after one move.
struct CFontOrigin {
    HFONT font;
    LONG height;
    LONG width;
    int dpi;
};
// One for each font SharedScaledFont made here, kept as long as the fonts.
std::vector<CFontOrigin> g_origins;

const CFontOrigin* OriginOf(HFONT font)
{
    for (const CFontOrigin& origin : g_origins) {
        if (origin.font == font) {
            return &origin;
        }
    }
    return nullptr;
}

// The window's own font at the new scale: the same face, its height scaled. Windows without a
// font of their own keep none.
void ScaleFont(HWND window, int newDpi, int oldDpi)
{
    HFONT current = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    LOGFONTW logFont;
    if (!current || GetObjectW(current, sizeof(logFont), &logFont) != sizeof(logFont)) {
        return;
    }
    CFontOrigin origin = {nullptr, logFont.lfHeight, logFont.lfWidth, oldDpi};
    if (const CFontOrigin* known = OriginOf(current)) {
        origin = *known;
    }
    logFont.lfHeight = ScaleByDpi(origin.height, newDpi, origin.dpi);
    logFont.lfWidth = ScaleByDpi(origin.width, newDpi, origin.dpi);
    HFONT font = SharedScaledFont(logFont);
    if (!font) {
        return;
    }
    if (!OriginOf(font)) {
        origin.font = font;
        g_origins.push_back(origin);
    }
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

bool IsClass(HWND window, const wchar_t* className)
{
    wchar_t name[32] = L"";
    GetClassNameW(window, name, 32);
    return wcscmp(name, className) == 0;
}

// A list view hands its font on to its header: a header that has its list's font already is not
// scaled again.
bool HasListFont(HWND child, HWND parent)
{
    return IsClass(child, WC_HEADERW) && IsClass(parent, WC_LISTVIEWW) &&
           SendMessageW(child, WM_GETFONT, 0, 0) == SendMessageW(parent, WM_GETFONT, 0, 0);
}

// A list view's columns keep their share of its width.
void ScaleColumns(HWND window, int newDpi, int oldDpi)
{
    if (!IsClass(window, WC_LISTVIEWW)) {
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
    if (!HasListFont(child, s.parent)) {
        ScaleFont(child, s.newDpi, s.oldDpi);
    }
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
    // Looked up at run time, since a direct import would stop the program from starting on a
    // Windows without this function. The device context below is the fallback.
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
    // If the system's own dialog scaling stayed on, it would add to ScaleChildren and the controls
    // would be scaled twice.
    if (setBehavior) {
        const int all = 0x0001 | 0x0002 | 0x0004;   // DDC_DISABLE_ALL, _RESIZE, _CONTROL_RELAYOUT
        setBehavior(dialog, all, all);
    }
}

void FollowDpiChange(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    const int newDpi = HIWORD(wParam);
    const int oldDpi = NotedDpi(dialog);
    // A message that repeats the noted dpi leaves the controls alone, but the suggested rectangle
    // is still taken.
    if (newDpi > 0 && newDpi != oldDpi) {
        SendMessageW(dialog, WM_SETREDRAW, FALSE, 0);
        ScaleChildren(dialog, newDpi, oldDpi);
        SendMessageW(dialog, WM_SETREDRAW, TRUE, 0);
        // The next change starts from this value. If 96 were still noted after a move to 144, the
        // move back to 96 would look like no change and the controls would stay large.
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
    // The controls were laid out at the child's own dpi, so scaling starts there: with the dialog
    // at 96 and the page made at 144, a width of 150 becomes 100. The child's own rectangle is
    // left as it is.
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
    // GA_ROOT follows parents and not owners, so a page finds the dialog it sits in, while an
    // owned dialog finds itself.
    HWND root = GetAncestor(window, GA_ROOT);
    const int dpi = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(root ? root : window, kDpiProperty)));
    return dpi > 0 ? dpi : WindowDpi(window);
}

int DialogPixels(HWND dialog, int pixelsAt96)
{
    // Reads the property of the given window alone, without the climb to the root that DialogDpi
    // makes. A page without a noted dpi passed here counts as 96 dpi.
    return ScaleByDpi(pixelsAt96, NotedDpi(dialog), kBaseDpi);
}

RECT WindowRectForClient(HWND window, const RECT& client, int dpi)
{
    typedef BOOL(WINAPI * AdjustForDpi)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const AdjustForDpi adjustForDpi = reinterpret_cast<AdjustForDpi>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    const BOOL menu = (style & WS_CHILD) == 0 && GetMenu(window) != nullptr;
    RECT r = client;
    if (adjustForDpi && dpi > 0 && adjustForDpi(&r, style, menu, exStyle, static_cast<UINT>(dpi))) {
        return r;
    }
    r = client;
    AdjustWindowRectEx(&r, style, menu, exStyle);
    return r;
}
