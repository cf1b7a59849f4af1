/*
 * Stands between the end of the program and result rows that could not be written.
 * KeepResultsForExit tries the write first and opens the dialog only after a failure, then acts on
 * the id that EndDialog passes back. It goes round again until the rows are written, saved
 * elsewhere or given up, or the question is closed. The dialog fits itself to its language: at
 * WM_INITDIALOG the message is set, then texts are measured and the window is sized and placed.
 */
#include "results/unsaved_results.h"
#include <string>
#include <vector>
#include "results/results_store.h"
#include "results/results_window.h"
#include "core/view.h"
#include "options/dpi_follow.h"
#include "res/language.h"
#include "res/resource.h"

namespace {

// Selects the control's own font first, since DT_CALCRECT measures with whatever font the device
// context holds. With DT_WORDBREAK width is the wrapping limit; with DT_SINGLELINE it may be 0.
// Empty text is measured as "Ag", so it still has a line's height.
SIZE TextSize(HWND control, const std::wstring& text, int width, UINT format)
{
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT r = {0, 0, width, 0};
    DrawTextW(dc, text.empty() ? L"Ag" : text.c_str(), -1, &r, DT_CALCRECT | DT_NOPREFIX | format);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

std::wstring TextOf(HWND window)
{
    // One more for the terminator that GetWindowTextW writes; the second resize cuts the string to
    // the characters really copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, &text[0], static_cast<int>(text.size()))));
    return text;
}

// The buttons as wide as their texts need, in a row under the question, which wraps to the width
// of the row (or of the template, if wider) and is as high as it needs.
void LayOutQuestion(HWND dialog)
{
    const int ids[] = {IDC_UNSAVED_RETRY, IDC_UNSAVED_ELSEWHERE, IDC_UNSAVED_DISCARD};
    HWND text = GetDlgItem(dialog, IDC_UNSAVED_TEXT);
    RECT t;
    GetWindowRect(text, &t);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&t), 2);
    const int margin = t.left;
    const int gap = DialogPixels(dialog, 6);
    const int padding = DialogPixels(dialog, 16);
    int widths[3];
    int row = 0;
    int buttonHeight = 0;
    for (int i = 0; i < 3; ++i) {
        HWND button = GetDlgItem(dialog, ids[i]);
        RECT b;
        GetWindowRect(button, &b);
        buttonHeight = b.bottom - b.top;
        const int needed = TextSize(button, TextOf(button), 0, DT_SINGLELINE).cx + padding;
        widths[i] = needed > b.right - b.left ? needed : b.right - b.left;
        row += widths[i] + (i > 0 ? gap : 0);
    }
    int width = t.right - t.left;
    // Settled before the text is measured, because its wrapped height depends on the final width.
    if (row > width) {
        width = row;
    }
    const int textHeight = TextSize(text, TextOf(text), width, DT_WORDBREAK | DT_EDITCONTROL).cy;
    SetWindowPos(text, nullptr, margin, margin, width, textHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    const int top = margin + textHeight + margin;
    // Flush right: with margin 10, width 300 and row 250 the first button starts at 60 and the
    // last ends at 310, the text's right edge.
    int x = margin + width - row;
    for (int i = 0; i < 3; ++i) {
        SetWindowPos(GetDlgItem(dialog, ids[i]), nullptr, x, top, widths[i], buttonHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        x += widths[i] + gap;
    }
    RECT client = {0, 0, margin + width + margin, top + buttonHeight + margin};
    AdjustWindowRectEx(&client, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)));
    // Centred on its owner, inside the owner's monitor.
    RECT owner;
    HWND parent = GetWindow(dialog, GW_OWNER);
    if (!parent || !GetWindowRect(parent, &owner)) {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &owner, 0);
    }
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromRect(&owner, MONITOR_DEFAULTTONEAREST), &info);
    int left = (owner.left + owner.right - w) / 2;
    int up = (owner.top + owner.bottom - h) / 2;
    // Right and bottom are clamped before left and top, so a dialog larger than the work area
    // keeps its top-left corner in view.
    left = left + w > info.rcWork.right ? info.rcWork.right - w : left;
    up = up + h > info.rcWork.bottom ? info.rcWork.bottom - h : up;
    left = left < info.rcWork.left ? info.rcWork.left : left;
    up = up < info.rcWork.top ? info.rcWork.top : up;
    SetWindowPos(dialog, nullptr, left, up, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK QuestionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        NoteDialogDpi(dialog);
        // The text must be in the control before the layout, which reads it back from there.
        const std::wstring text = LanguageTextWith(IDS_RESULTS_UNSAVED, {ResultsStateText()});
        SetDlgItemTextW(dialog, IDC_UNSAVED_TEXT, text.c_str());
        LayOutQuestion(dialog);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_UNSAVED_RETRY:
        case IDC_UNSAVED_ELSEWHERE:
        case IDC_UNSAVED_DISCARD:
        case IDCANCEL:
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
        }
    case WM_DESTROY:
        ForgetDialogDpi(dialog);
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

INT_PTR AskAboutUnsavedResults(HWND owner)
{
    return LanguageDialogBox(IDD_RESULTS_UNSAVED, owner, QuestionProc, 0);
}

bool KeepResultsForExit(HWND owner)
{
    while (!FlushResults()) {
        switch (AskAboutUnsavedResults(owner)) {
        case IDC_UNSAVED_RETRY:
            break;
        case IDC_UNSAVED_ELSEWHERE: {
            wchar_t command[128] = L"";
            const int length = LoadLanguageString(IDS_RESULTS_SAVE_ELSEWHERE, command, 128);
            // When this gives false, or the title did not load, the loop tries the usual write
            // again and asks anew if that fails.
            if (length > 0 && SaveResultsElsewhere(owner, command)) {
                return true;
            }
            break;
        }
        case IDCANCEL:
            // Closed: the program goes on with the rows.
            return false;
        // Every other result ends the loop, so a question that cannot open does not hold the
        // program in it for good.
        default:
            // Exit without them (or no question could be shown).
            return true;
        }
    }
    return true;
}
