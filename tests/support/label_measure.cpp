#include "support/label_measure.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include "core/dpi_scale.h"
#include "support/win_test.h"

namespace {

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

// The room a control gives its one line of text, or -1 for a control without a label. A left
// aligned static of several lines (wrap) breaks its text into the lines its width holds.
int RoomFor(HWND control, const RECT& client, bool* noPrefix, bool* wrap)
{
    *wrap = false;
    const std::wstring cls = ClassOf(control);
    const LONG style = static_cast<LONG>(GetWindowLongPtrW(control, GWL_STYLE));
    const int width = client.right - client.left;
    if (_wcsicmp(cls.c_str(), L"Static") == 0) {
        const LONG type = style & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_RIGHT && type != SS_CENTER && type != SS_LEFTNOWORDWRAP) {
            return -1;
        }
        *noPrefix = (style & SS_NOPREFIX) != 0;
        *wrap = type == SS_LEFT;
        return width;
    }
    if (_wcsicmp(cls.c_str(), L"Button") == 0) {
        *noPrefix = false;
        switch (style & BS_TYPEMASK) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            // the raised edge and the focus rectangle on each side
            return width - 2 * (GetSystemMetrics(SM_CXEDGE) + 2);
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
        case BS_3STATE:
        case BS_AUTO3STATE:
            // the box or circle and the gap before the text
            return width - (GetSystemMetrics(SM_CXMENUCHECK) + 4);
        case BS_GROUPBOX:
            // the frame's corner and a gap on each side of the caption
            return width - 2 * 8;
        default:
            return -1;
        }
    }
    return -1;
}

} // namespace

std::vector<CLabel> Labels(HWND dialog)
{
    std::vector<CLabel> labels;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::wstring text = WindowText(child);
        if (text.empty()) {
            continue;
        }
        RECT client;
        GetClientRect(child, &client);
        bool noPrefix = false;
        bool wrap = false;
        const int room = RoomFor(child, client, &noPrefix, &wrap);
        if (room < 0) {
            continue;
        }
        HDC dc = GetDC(child);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
        RECT r = {0, 0, 0, 0};
        DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | (noPrefix ? DT_NOPREFIX : 0));
        const int lineHeight = r.bottom - r.top;
        if (wrap && (text.find(L'\n') != std::wstring::npos || client.bottom >= 2 * lineHeight)) {
            // Lines broken at the control's width, as the static draws them: no word may stick
            // out, and every line must be within the control's height.
            r = {0, 0, room, 0};
            DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | (noPrefix ? DT_NOPREFIX : 0));
        }
        SelectObject(dc, old);
        ReleaseDC(child, dc);
        labels.push_back({GetDlgCtrlID(child), text, r.right - r.left, room, r.bottom - r.top,
                          client.bottom - client.top});
    }
    return labels;
}

std::wstring FaceOf(HWND window)
{
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    wchar_t face[LF_FACESIZE] = L"";
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return face;
}

namespace {

// The font the window system draws captions in, at a scale.
HFONT CaptionFont(int dpi)
{
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    metrics.lfCaptionFont.lfHeight = ScaleByDpi(metrics.lfCaptionFont.lfHeight, dpi, kBaseDpi);
    return CreateFontIndirectW(&metrics.lfCaptionFont);
}

} // namespace

// The caption's text and the room the title bar gives it: the window's width less its frame,
// its icon and its buttons, and the room of one more button, which a window manager may add.
void ExpectCaptionFits(HWND window, int dpi, const char* what)
{
    const LONG style = static_cast<LONG>(GetWindowLongPtrW(window, GWL_STYLE));
    const std::wstring caption = WindowText(window);
    if ((style & WS_CAPTION) != WS_CAPTION || caption.empty()) {
        return;
    }
    RECT r;
    GetWindowRect(window, &r);
    const int button = ScaleByDpi(GetSystemMetrics(SM_CXSIZE), dpi, kBaseDpi);
    int buttons = 2;    // close, and the one more
    buttons += (style & WS_MINIMIZEBOX) ? 1 : 0;
    buttons += (style & WS_MAXIMIZEBOX) ? 1 : 0;
    const int frame = ScaleByDpi(GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER), dpi, kBaseDpi);
    const int icon = ScaleByDpi(GetSystemMetrics(SM_CXSMICON) + 2 * 4, dpi, kBaseDpi);
    const int room = (r.right - r.left) - 2 * frame - icon - buttons * button;
    HFONT font = CaptionFont(dpi);
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font);
    RECT text = {0, 0, 0, 0};
    DrawTextW(dc, caption.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    DeleteObject(font);
    EXPECT_LE(text.right - text.left, room) << what << ": the title \"" << testing::PrintToString(caption) << "\"";
}

void ExpectLabelsFit(HWND dialog, const char* what)
{
    const std::vector<CLabel> labels = Labels(dialog);
    for (const CLabel& label : labels) {
        SCOPED_TRACE(testing::Message() << what << " control " << label.id << " " << testing::PrintToString(label.text)
                                        << " in " << testing::PrintToString(FaceOf(GetDlgItem(dialog, label.id))));
        EXPECT_LE(label.need, label.room) << "width of the label";
        EXPECT_LE(label.needHeight, label.roomHeight) << "height of the label";
    }
}

int TextWidth(HWND control, const std::wstring& text)
{
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT r = {0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return r.right - r.left;
}

