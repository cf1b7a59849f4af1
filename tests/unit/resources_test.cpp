// The program's resources: every dialog template, the menu, accelerators, strings, icons, cursor,
// version and manifest, as the program and its users rely on them.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>
#include "core/result_row.h"
#include "core/view.h"
#include "res/language.h"
#include "res/resource.h"
#include "support/dialog_template.h"
#include "support/win_test.h"

namespace {

// The two bits that the visible controls' styles below start from. A control that starts hidden
// spells out WS_CHILD alone, as IDC_UNIT_NAME_SHOWN and check box 1306 do, so the exact style
// comparison also pins which controls start invisible.
const DWORD CV = WS_CHILD | WS_VISIBLE;

// Returns TRUE for WM_INITDIALOG, which lets the dialog manager give the focus to the first
// control that can take it, and FALSE for other messages, which leaves them to the default
// handling. It sets no text, so the captions read back by EveryDialogShowsItsTexts do not come
// from here.
INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

// One expected control. The lists hold them in template order and the test compares by index, so a
// control put in the wrong place fails even when its own values are right. The id -1 is the
// customary one for controls that are not looked up by id.
struct CControl {
    int id;
    // Compared without regard to case, since window class names are case-insensitive.
    const wchar_t* className;
    const wchar_t* text;
    // Dialog units, not pixels: Windows scales them by the dialog's font when it makes the window.
    short x, y, cx, cy;
    // The whole style word, compared for equality. A bit too many in the template fails as well as
    // a missing one.
    DWORD style;
    DWORD exStyle;
};

// One expected template with its Japanese texts; the English ones are derived from these by
// InEnglish. DS_SETFONT in the style means that the template carries a typeface and a point size,
// which the template test checks separately by language.
struct CDialog {
    int id;
    DWORD style;
    DWORD exStyle;
    short cx, cy;
    const wchar_t* caption;
    // A menu named by number is written with a number sign, as in "#109"; an empty text means that
    // the template names no menu.
    const wchar_t* menu;
    std::vector<CControl> controls;
};

// SS_CENTERIMAGE centres the single line vertically in the label's height. SS_LEFT is zero and
// adds no bit; the right alignment comes from WS_EX_RIGHT, which PanelControls passes as the
// extended style.
const DWORD kPanelLabel = CV | SS_LEFT | SS_CENTERIMAGE | WS_GROUP;
// A read-only edit rather than a static, so that the user can reach a value with Tab, select it
// and copy it.
const DWORD kPanelValue = CV | ES_LEFT | ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP;
// UDS_AUTOBUDDY joins the arrows to the window just before them in the z-order, so an up-down
// control must come directly after its edit field in the lists below: 1010 after 1009, 1214 after
// 1213, 1234 after 1233. UDS_SETBUDDYINT then writes the position into that field, and
// UDS_NOTHOUSANDS keeps separators out of the digits.
const DWORD kUpDownBuddy = CV | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
// The height given with this style in a template covers the opened list too, which is why the
// combo boxes below are 80 or 92 units tall.
const DWORD kCombo = CV | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
const DWORD kPush = CV | BS_PUSHBUTTON | WS_TABSTOP;
const DWORD kGroup = CV | BS_GROUPBOX;
const DWORD kCheck = CV | BS_AUTOCHECKBOX | WS_TABSTOP;
// An SS_BITMAP static takes its picture either from its text or by message at run time. The
// swatches below have an empty text, so the template names no picture for them.
const DWORD kSwatch = CV | SS_BITMAP;
// SS_NOPREFIX shows an '&' in the text as it is instead of underlining the next letter.
const DWORD kAboutText = CV | SS_LEFT | SS_NOPREFIX | WS_GROUP;

const wchar_t kAboutLineJa[] = L"画面上の三角形の辺、角度、面積と、内接円・外接円の半径を測ります。";
const wchar_t kAboutLineEn[] =
    L"Measures the sides, angles and area of a triangle on the screen, and the radii of its incircle and "
    L"circumcircle.";
// The pieces join into one text of seven lines, parted by '\n', in a control 77 units tall: 11
// units for a line. The constant serves both as the expected text in Dialogs and as the key in
// InEnglish, so the two cannot drift apart.
const wchar_t kAboutKeysJa[] =
    L"点 A・B・C・× をドラッグ：移動\nAlt：縦か横だけ　Ctrl：他の点にそろえる\n"
    L"Shift＋ドラッグ、中ボタン：先端を中心に回す\nクリックした点で矢印キー：１ピクセル移動\n"
    L"Shift＋←→：回す　ホイール、＋－：ルーペの倍率\nCtrl＋C：値をコピー　F2：点滅　Esc：終了\n"
    L"F3：画面を止める（もう一度押すと元に戻る）";
// Keeps the seven lines of the Japanese text, because both languages must fit the same control.
const wchar_t kAboutKeysEn[] =
    L"Drag marker A, B, C or ×: move it\nAlt: straight across or down   Ctrl: line up with another\n"
    L"Shift+drag or the middle button: turn it around its tip\nArrow keys on a clicked marker: one pixel\n"
    L"Shift+Left/Right: turn   Wheel, + and -: loupe zoom\nCtrl+C: copy the values   F2: blink   Esc: exit\n"
    L"F3: freeze the screen (again: live)";

// Builds the 22 controls of the panel in template order: nine pairs of label and read-only value,
// the tenth label, then the reference field, its arrows and the unit's name. The field in row k
// has id 1000 + k and its label 1020 + k.
std::vector<CControl> PanelControls()
{
    static const wchar_t* const labels[10] = {L"AB", L"AC", L"BC", L"∠A", L"∠B", L"∠C", L"S", L"r", L"R", L"基準"};
    std::vector<CControl> c;
    // Rows lie 14 units apart starting at 7, so row 9 is at 7 + 126 = 133, the height written out
    // for the last three controls. The sum is an int, and the braces refuse to narrow it to short
    // without the cast.
    for (short k = 0; k < 10; ++k) {
        // A label as tall as its field, its text centred on the field's.
        c.push_back({1020 + k, L"Static", labels[k], 0, static_cast<short>(7 + 14 * k), 18, 12, kPanelLabel, WS_EX_RIGHT});
        // The tenth row's value is typed in rather than measured, so it gets a writable number
        // field after the loop instead of kPanelValue.
        if (k < 9) {
            c.push_back({1000 + k, L"Edit", L"", 21, static_cast<short>(7 + 14 * k), 70, 12, kPanelValue, 0});
        }
    }
    // The arrows inside the reference field's right end, joined to it.
    c.push_back({1009, L"Edit", L"", 21, 133, 70, 12, CV | ES_LEFT | ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | WS_TABSTOP, 0});
    // Its right end, 80 + 11 = 91, is that of the field, 21 + 70 = 91. It must stay directly
    // behind 1009 in the list, or UDS_AUTOBUDDY would join it to another window.
    c.push_back({1010, L"msctls_updown32", L"", 80, 133, 11, 12, kUpDownBuddy, 0});
    // Starts hidden. Its right end, 94 + 20 = 114, lies beyond the 100 units of the panel's
    // template, so it can be seen whole only in a panel made wider than that.
    c.push_back({IDC_UNIT_NAME_SHOWN, L"Static", L"", 94, 133, 20, 12, WS_CHILD | SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE, 0});
    return c;
}

// The expected content of the templates, written once in Japanese. Both language runs use the same
// ids, places and styles, so a moved control is changed here once, while a new text also needs a
// row in InEnglish unless both languages write it alike.
std::vector<CDialog> Dialogs()
{
    // The order of the controls is also the order of Tab and of the arrow keys. WS_GROUP starts a
    // group that lasts until the next control with that bit: radio button 1230 has it, 1231 has
    // not and 1232 has it again, so the arrow keys and the automatic check marks stay between 1230
    // and 1231.
    return {
        {IDD_ABOUT, DS_SETFONT | DS_MODALFRAME | WS_CAPTION | WS_SYSMENU, 0, 232, 217, L"バージョン情報", L"", {
            {-1, L"Static", L"#107", 11, 12, 20, 20, CV | SS_ICON, 0},
            {IDC_ABOUT_VERSION, L"Static", L"Kowrel バージョン 1.1.2", 42, 10, 180, 9, kAboutText, 0},
            {IDC_ABOUT_LINE, L"Static", kAboutLineJa, 42, 22, 180, 28, kAboutText, 0},
            {IDC_ABOUT_KEYS, L"Static", kAboutKeysJa, 11, 54, 211, 77, kAboutText, 0},
            {-1, L"Static", L"設定ファイル：", 11, 137, 211, 9, kAboutText, 0},
            {IDC_ABOUT_PATH, L"Edit", L"", 11, 148, 211, 12, CV | ES_LEFT | ES_AUTOHSCROLL | ES_READONLY | WS_BORDER, 0},
            {-1, L"Static", L"結果ファイル：", 11, 165, 211, 9, kAboutText, 0},
            {IDC_ABOUT_RESULTS_PATH, L"Edit", L"", 11, 176, 211, 12, CV | ES_LEFT | ES_AUTOHSCROLL | ES_READONLY | WS_BORDER, 0},
            {IDOK, L"Button", L"&OK", 96, 196, 40, 14, CV | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0},
        }},
        {IDD_PANEL, DS_SETFONT | DS_MODALFRAME | WS_MINIMIZEBOX | WS_CAPTION | WS_SYSMENU, 0, 100, 152, L"Kowrel", L"#109",
         PanelControls()},
        {IDD_SETTINGS, DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 225, 297, L"設定 - Kowrel", L"", {
            {1101, L"SysTabControl32", L"", 5, 6, 214, 263, CV | TCS_TOOLTIPS | TCS_HOTTRACK | WS_TABSTOP | WS_GROUP, 0},
            {IDOK, L"Button", L"&OK", 68, 275, 48, 14, CV | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0},
            {IDCANCEL, L"Button", L"キャンセル", 120, 275, 48, 14, kPush, 0},
            {1100, L"Button", L"適用(&A)", 172, 275, 48, 14, kPush, 0},
        }},
        {IDD_GENERAL, DS_SETFONT | DS_CONTROL | WS_CHILD | WS_VISIBLE, WS_EX_CONTROLPARENT, 210, 248, L"", L"", {
            {-1, L"Button", L"表示(&H)", 5, 5, 100, 168, kGroup, 0},
            {1250, L"SysListView32", L"", 11, 18, 88, 122,
             CV | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | WS_TABSTOP, WS_EX_CLIENTEDGE},
            {1251, L"Button", L"↑", 29, 150, 22, 14, kPush, 0},
            {1252, L"Button", L"↓", 56, 150, 22, 14, kPush, 0},
            {1270, L"Button", L"常に手前に表示(&F)", 9, 179, 96, 10, kCheck | WS_GROUP, 0},
            {-1, L"Button", L"長さ(&L)", 112, 6, 93, 27, kGroup | WS_GROUP, 0},
            {-1, L"Static", L"小数点以下", 114, 18, 44, 9, CV | SS_RIGHT | WS_GROUP, 0},
            {1200, L"ComboBox", L"", 159, 15, 30, 80, kCombo, 0},
            {-1, L"Button", L"角度(&D)", 112, 36, 93, 68, kGroup | WS_GROUP, 0},
            {1210, L"ComboBox", L"", 124, 49, 59, 92, kCombo, 0},
            {-1, L"Static", L"一周は", 115, 70, 42, 9, CV | SS_RIGHT, 0},
            {1213, L"Edit", L"", 159, 68, 37, 12, CV | ES_LEFT | ES_NUMBER | ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0},
            {1214, L"msctls_updown32", L"", 186, 69, 10, 10, kUpDownBuddy, 0},
            {1212, L"Static", L"小数点以下", 114, 88, 44, 9, CV | SS_RIGHT, 0},
            {1211, L"ComboBox", L"", 159, 85, 30, 80, kCombo, 0},
            {-1, L"Button", L"面積(&S)", 112, 107, 93, 27, kGroup | WS_GROUP, 0},
            {-1, L"Static", L"小数点以下", 114, 119, 44, 9, CV | SS_RIGHT, 0},
            {1220, L"ComboBox", L"", 159, 116, 30, 80, kCombo, 0},
            {-1, L"Button", L"半径(&R)", 112, 138, 93, 27, kGroup | WS_GROUP, 0},
            {-1, L"Static", L"小数点以下", 114, 150, 44, 9, CV | SS_RIGHT, 0},
            {1221, L"ComboBox", L"", 159, 147, 30, 80, kCombo, 0},
            {-1, L"Button", L"基準の長さ", 112, 169, 93, 70, kGroup | WS_GROUP, 0},
            {1230, L"Button", L"画面上の２点間(&E)", 116, 181, 86, 9, CV | BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 0},
            {1231, L"Button", L"数値入力(&N)", 116, 207, 60, 9, CV | BS_AUTORADIOBUTTON, 0},
            {1232, L"Button", L"表示する", 128, 194, 48, 9, kCheck | WS_GROUP, 0},
            {1233, L"Edit", L"", 128, 220, 36, 12, CV | ES_LEFT | ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 0},
            {1234, L"msctls_updown32", L"", 116, 222, 10, 9, kUpDownBuddy, 0},
            {1235, L"Static", L"ピクセル", 166, 222, 36, 9, CV | SS_LEFT | SS_NOPREFIX, 0},
            {IDC_UNIT_NAME_LABEL, L"Static", L"単位(&U)", 9, 197, 40, 9, CV | SS_LEFT | WS_GROUP, 0},
            {IDC_UNIT_NAME, L"Edit", L"", 51, 195, 49, 12, CV | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 0},
        }},
        {IDD_EACHPOINT, DS_SETFONT | DS_CONTROL | WS_CHILD | WS_VISIBLE, WS_EX_CONTROLPARENT, 210, 248, L"", L"", {
            {-1, L"Button", L"ABC", 5, 5, 99, 98, kGroup | WS_GROUP, 0},
            {1300, L"Static", L"", 11, 19, 13, 14, kSwatch, 0},
            {1301, L"Button", L"色...", 27, 21, 36, 14, kPush, 0},
            {1302, L"Button", L"文字...", 65, 21, 36, 14, kPush, 0},
            {1303, L"Static", L"", 11, 43, 13, 14, kSwatch, 0},
            {1304, L"Button", L"色...", 27, 47, 36, 14, kPush, 0},
            {1305, L"Button", L"文字...", 65, 47, 36, 14, kPush, 0},
            {1307, L"Static", L"", 11, 67, 13, 14, kSwatch, 0},
            {1308, L"Button", L"色...", 27, 71, 36, 14, kPush, 0},
            {1309, L"Button", L"文字...", 65, 71, 36, 14, kPush, 0},
            {1306, L"Button", L"「&C」を表示する", 15, 90, 80, 9, WS_CHILD | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 0},
            {-1, L"Button", L"基準", 5, 108, 99, 36, kGroup | WS_GROUP, 0},
            {1310, L"Static", L"", 11, 119, 13, 14, kSwatch, 0},
            {1311, L"Button", L"色...", 27, 123, 36, 14, kPush, 0},
            {1312, L"Button", L"文字...", 65, 123, 36, 14, kPush, 0},
            {-1, L"Button", L"内心(&I)", 107, 6, 98, 44, kGroup, 0},
            {1350, L"Button", L"表示する", 123, 16, 48, 9, kCheck | WS_GROUP, 0},
            {1351, L"Static", L"", 112, 28, 13, 14, kSwatch, 0},
            {1352, L"Button", L"色...", 127, 32, 36, 14, kPush, 0},
            {1353, L"Button", L"文字...", 165, 32, 36, 14, kPush, 0},
            {-1, L"Button", L"外心(&O)", 107, 53, 98, 44, kGroup, 0},
            {1354, L"Button", L"表示する", 123, 63, 48, 9, kCheck | WS_GROUP, 0},
            {1355, L"Static", L"", 112, 75, 13, 14, kSwatch, 0},
            {1356, L"Button", L"色...", 127, 79, 36, 14, kPush, 0},
            {1357, L"Button", L"文字...", 165, 79, 36, 14, kPush, 0},
            {-1, L"Button", L"垂心(&H)", 107, 100, 98, 44, kGroup, 0},
            {1358, L"Button", L"表示する", 123, 110, 48, 9, kCheck | WS_GROUP, 0},
            {1359, L"Static", L"", 112, 122, 13, 14, kSwatch, 0},
            {1360, L"Button", L"色...", 127, 126, 36, 14, kPush, 0},
            {1361, L"Button", L"文字...", 165, 126, 36, 14, kPush, 0},
            {-1, L"Button", L"重心(&G)", 107, 147, 98, 44, kGroup, 0},
            {1362, L"Button", L"表示する", 123, 157, 48, 9, kCheck | WS_GROUP, 0},
            {1363, L"Static", L"", 112, 169, 13, 14, kSwatch, 0},
            {1364, L"Button", L"色...", 127, 173, 36, 14, kPush, 0},
            {1365, L"Button", L"文字...", 165, 173, 36, 14, kPush, 0},
            {-1, L"Button", L"傍心(&J)", 107, 194, 98, 44, kGroup, 0},
            {1366, L"Button", L"表示する", 123, 204, 48, 9, kCheck | WS_GROUP, 0},
            {1367, L"Static", L"", 112, 216, 13, 14, kSwatch, 0},
            {1368, L"Button", L"色...", 127, 220, 36, 14, kPush, 0},
            {1369, L"Button", L"文字...", 165, 220, 36, 14, kPush, 0},
            {1240, L"Button", L"透明度(&T)", 5, 194, 99, 44, kGroup | WS_GROUP, 0},
            {1242, L"Button", L"指定する", 14, 207, 50, 9, kCheck, 0},
            {1241, L"msctls_trackbar32", L"", 8, 219, 70, 16, CV | TBS_NOTICKS | WS_TABSTOP, 0},
            {1243, L"Static", L"100%", 79, 222, 23, 9, CV | SS_CENTER | WS_GROUP, 0},
        }},
        {IDD_RESULTS, DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0,
         400, 200, L"結果 - Kowrel", L"", {
            {IDC_RESULTS_LIST, L"SysListView32", L"", 7, 7, 386, 165,
             CV | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_EDITLABELS | LVS_OWNERDATA | WS_TABSTOP | WS_BORDER, 0},
            {IDC_RESULTS_STATUS, L"Static", L"", 7, 182, 93, 9, CV | SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, 0},
            {IDC_RESULTS_COPY, L"Button", L"コピー(&C)", 104, 179, 44, 14, kPush | WS_GROUP, 0},
            {IDC_RESULTS_SAVE, L"Button", L"CSV で保存(&S)...", 152, 179, 76, 14, kPush, 0},
            {IDC_RESULTS_DELETE, L"Button", L"削除(&D)", 232, 179, 40, 14, kPush, 0},
            {IDC_RESULTS_CLEAR, L"Button", L"すべて削除(&L)...", 276, 179, 76, 14, kPush, 0},
            {IDCANCEL, L"Button", L"閉じる", 354, 179, 39, 14, kPush, 0},
        }},
        {IDD_CALIBRATION_SAVE, DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 186, 72,
         L"校正の保存 - Kowrel", L"", {
            {-1, L"Static", L"名前(&N):", 7, 9, 36, 9, CV | SS_LEFT, 0},
            {IDC_CALIBRATION_NAME, L"Edit", L"", 45, 7, 134, 12, CV | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0},
            {-1, L"Static", L"基準と単位をこの名前で保存します。", 7, 24, 172, 20, CV | SS_LEFT, 0},
            {IDOK, L"Button", L"&OK", 75, 51, 50, 14, CV | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0},
            {IDCANCEL, L"Button", L"キャンセル", 129, 51, 50, 14, kPush, 0},
        }},
        {IDD_CALIBRATIONS, DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 200, 194,
         L"校正の管理 - Kowrel", L"", {
            {IDC_CALIBRATION_LIST, L"ListBox", L"", 7, 7, 120, 126,
             CV | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 0},
            {-1, L"Static", L"新しい名前(&N):", 133, 7, 60, 9, CV | SS_LEFT, 0},
            {IDC_CALIBRATION_NEW_NAME, L"Edit", L"", 133, 18, 60, 12, CV | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0},
            {IDC_CALIBRATION_RENAME, L"Button", L"名前を変更(&R)", 133, 34, 60, 14, kPush, 0},
            {IDC_CALIBRATION_DELETE, L"Button", L"削除(&D)", 133, 54, 60, 14, kPush, 0},
            {IDCANCEL, L"Button", L"閉じる", 133, 119, 60, 14, kPush, 0},
            {IDC_CALIBRATION_SKIPPED, L"Static", L"", 7, 140, 186, 48, CV | SS_LEFT | SS_NOPREFIX, 0},
        }},
        {IDD_RESULTS_UNSAVED, DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 280, 90,
         L"保存されていない結果 - Kowrel", L"", {
            {IDC_UNSAVED_TEXT, L"Static", L"", 7, 7, 266, 54, CV | SS_LEFT | SS_NOPREFIX, 0},
            {IDC_UNSAVED_RETRY, L"Button", L"もう一度試す(&T)", 7, 69, 80, 14, CV | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0},
            {IDC_UNSAVED_ELSEWHERE, L"Button", L"別の場所に保存(&S)...", 91, 69, 96, 14, kPush, 0},
            {IDC_UNSAVED_DISCARD, L"Button", L"保存せずに終了(&X)", 191, 69, 82, 14, kPush, 0},
        }},
    };
}

// The English text of a Japanese one in a template; the same text where both languages agree.
std::wstring InEnglish(int dialog, const std::wstring& ja)
{
    // The dialog is part of the key because one Japanese text can have different translations:
    // "基準" is "Ref." on the narrow panel but "Reference" on the points page.
    struct CPair { int dialog; const wchar_t* ja; const wchar_t* en; };
    // Texts that both languages write alike, such as "&OK", "↑" or "Kowrel", need no row. Should a
    // dialog and text stand here twice, the first row counts.
    static const CPair pairs[] = {
        {IDD_ABOUT, L"バージョン情報", L"About Kowrel"},
        {IDD_ABOUT, L"Kowrel バージョン 1.1.2", L"Kowrel Version 1.1.2"},
        {IDD_ABOUT, kAboutLineJa, kAboutLineEn},
        {IDD_ABOUT, kAboutKeysJa, kAboutKeysEn},
        {IDD_ABOUT, L"設定ファイル：", L"Settings file:"},
        {IDD_ABOUT, L"結果ファイル：", L"Results file:"},
        {IDD_PANEL, L"基準", L"Ref."},
        {IDD_SETTINGS, L"設定 - Kowrel", L"Settings - Kowrel"},
        {IDD_SETTINGS, L"キャンセル", L"Cancel"},
        {IDD_SETTINGS, L"適用(&A)", L"&Apply"},
        {IDD_GENERAL, L"表示(&H)", L"S&hown rows"},
        {IDD_GENERAL, L"常に手前に表示(&F)", L"Always on &top"},
        {IDD_GENERAL, L"長さ(&L)", L"&Length"},
        {IDD_GENERAL, L"小数点以下", L"Decimals"},
        {IDD_GENERAL, L"角度(&D)", L"An&gle"},
        {IDD_GENERAL, L"一周は", L"Full turn"},
        {IDD_GENERAL, L"面積(&S)", L"A&rea"},
        {IDD_GENERAL, L"半径(&R)", L"Ra&dius"},
        {IDD_GENERAL, L"基準の長さ", L"Reference length"},
        {IDD_GENERAL, L"画面上の２点間(&E)", L"Two &markers"},
        {IDD_GENERAL, L"数値入力(&N)", L"&Number"},
        {IDD_GENERAL, L"表示する", L"Show"},
        {IDD_GENERAL, L"ピクセル", L"pixels"},
        {IDD_EACHPOINT, L"色...", L"Fill..."},
        {IDD_EACHPOINT, L"文字...", L"Text..."},
        {IDD_EACHPOINT, L"「&C」を表示する", L"Show &C"},
        {IDD_EACHPOINT, L"基準", L"Reference"},
        {IDD_EACHPOINT, L"内心(&I)", L"&Incenter"},
        {IDD_EACHPOINT, L"外心(&O)", L"Circu&mcenter"},
        {IDD_EACHPOINT, L"垂心(&H)", L"Ort&hocenter"},
        {IDD_EACHPOINT, L"重心(&G)", L"Ce&ntroid"},
        {IDD_EACHPOINT, L"傍心(&J)", L"E&xcenters"},
        {IDD_EACHPOINT, L"表示する", L"Show"},
        {IDD_EACHPOINT, L"透明度(&T)", L"&Transparency"},
        {IDD_EACHPOINT, L"指定する", L"Enable"},
        {IDD_GENERAL, L"単位(&U)", L"&Unit name"},
        {IDD_RESULTS, L"結果 - Kowrel", L"Results - Kowrel"},
        {IDD_RESULTS, L"コピー(&C)", L"&Copy"},
        {IDD_RESULTS, L"CSV で保存(&S)...", L"&Save as CSV..."},
        {IDD_RESULTS, L"削除(&D)", L"&Delete"},
        {IDD_RESULTS, L"すべて削除(&L)...", L"C&lear..."},
        {IDD_RESULTS, L"閉じる", L"Close"},
        {IDD_CALIBRATION_SAVE, L"校正の保存 - Kowrel", L"Save calibration - Kowrel"},
        {IDD_CALIBRATION_SAVE, L"名前(&N):", L"&Name:"},
        {IDD_CALIBRATION_SAVE, L"基準と単位をこの名前で保存します。", L"The reference and the unit are kept under this name."},
        {IDD_CALIBRATION_SAVE, L"キャンセル", L"Cancel"},
        {IDD_CALIBRATIONS, L"校正の管理 - Kowrel", L"Manage calibrations - Kowrel"},
        {IDD_CALIBRATIONS, L"新しい名前(&N):", L"&New name:"},
        {IDD_CALIBRATIONS, L"名前を変更(&R)", L"&Rename"},
        {IDD_CALIBRATIONS, L"削除(&D)", L"&Delete"},
        {IDD_CALIBRATIONS, L"閉じる", L"Close"},
        {IDD_RESULTS_UNSAVED, L"保存されていない結果 - Kowrel", L"Results not saved - Kowrel"},
        {IDD_RESULTS_UNSAVED, L"もう一度試す(&T)", L"&Try again"},
        {IDD_RESULTS_UNSAVED, L"別の場所に保存(&S)...", L"&Save elsewhere..."},
        {IDD_RESULTS_UNSAVED, L"保存せずに終了(&X)", L"E&xit without them"},
    };
    for (const CPair& pair : pairs) {
        // The comparison of a std::wstring with a pointer compares the characters, not the
        // addresses, so a key need not be the same literal as the one in Dialogs.
        if (pair.dialog == dialog && ja == pair.ja) {
            return pair.en;
        }
    }
    // If a translated text has no row here, the Japanese one comes back as the expected text and
    // the comparison with the English template fails, which points to the missing row.
    return ja;
}

// Tells whether a text holds a character from U+3000 to U+9FFF, which covers Japanese punctuation,
// kana and the common ideographs, or from the full-width forms at U+FF00 to U+FFEF. Signs that the
// English texts also use, such as × (U+00D7) and ∠ (U+2220), lie outside both ranges. An empty
// text gives false.
bool HasJapanese(const std::wstring& text)
{
    for (wchar_t c : text) {
        if ((c >= 0x3000 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF)) {
            return true;
        }
    }
    return false;
}

// Copies a string by its length, since entries of a string table carry a length and need not end
// in a null. A string that does not exist becomes an empty text, so the callers tell a missing
// string by emptiness.
std::wstring LoadText(LANGID language, int id)
{
    int length = 0;
    const wchar_t* text = LanguageString(language, id, &length);
    return text ? std::wstring(text, length) : std::wstring();
}

// Returns the raw bytes of a resource of the program and puts their count in size; a resource that
// is not found gives null and 0. The bytes belong to the loaded module: callers must neither free
// nor change them. No language is passed, so Windows chooses among several.
const BYTE* ResourceData(LPCWSTR name, LPCWSTR type, DWORD* size)
{
    HRSRC found = FindResourceW(g_hInstance, name, type);
    if (!found) {
        *size = 0;
        return nullptr;
    }
    *size = SizeofResource(g_hInstance, found);
    return static_cast<const BYTE*>(LockResource(LoadResource(g_hInstance, found)));
}

// The parameter of the language tests: the language to load and the word that names the run in the
// test report.
struct CLanguageCase {
    LANGID language;
    const char* name;
};

// Adds nothing to GoogleTest's fixture; it exists so that a TEST_P body can ask GetParam() for its
// language. Each such test runs once for Japanese and once for English, as instantiated below.
class ResourcesIn : public testing::TestWithParam<CLanguageCase> {};

// GoogleTest makes this a part of the test's name, so it must be unique within the suite and hold
// only letters, digits and underscores. It replaces the default suffixes 0 and 1.
std::string CaseName(const testing::TestParamInfo<CLanguageCase>& info)
{
    return info.param.name;
}

} // namespace

// Both languages have the same controls at the same places; only the texts and the font differ.
TEST_P(ResourcesIn, EveryDialogTemplateHoldsItsControls)
{
    const LANGID language = GetParam().language;
    const bool english = language == kLanguageEnglish;
    for (const CDialog& expected : Dialogs()) {
        SCOPED_TRACE(expected.id);
        const CDialogTemplate t = LoadDialogTemplate(expected.id, language);
        // Stops here for a template that could not be read, as its fields would only add
        // misleading failures.
        ASSERT_TRUE(t.valid);
        EXPECT_EQ(expected.style, t.style);
        EXPECT_EQ(expected.exStyle, t.exStyle);
        EXPECT_EQ(expected.cx, t.cx);
        EXPECT_EQ(expected.cy, t.cy);
        // InEnglish gives a std::wstring, so the whole conditional has that type and the captions
        // are compared by content.
        EXPECT_EQ(english ? InEnglish(expected.id, expected.caption) : expected.caption, t.caption);
        EXPECT_EQ(expected.menu, t.menu);
        // Dialog units follow the font, so the same numbers give windows of different pixel sizes
        // in the two languages. The typeface and the point size belong together: MS Shell Dlg with
        // 8 and MS UI Gothic with 9.
        EXPECT_EQ(english ? L"MS Shell Dlg" : L"MS UI Gothic", t.typeface);
        EXPECT_EQ(english ? 8 : 9, t.pointSize);
        // Must stop the test on a mismatch: the loop below uses one index for both lists and would
        // read past the end of the shorter one.
        ASSERT_EQ(expected.controls.size(), t.items.size());
        for (size_t i = 0; i < t.items.size(); ++i) {
            const CControl& c = expected.controls[i];
            const CTemplateItem& item = t.items[i];
            // The index is printed beside the id because many controls share the id -1.
            SCOPED_TRACE(testing::Message() << "control " << i << " id " << c.id);
            EXPECT_EQ(c.id, item.id);
            EXPECT_EQ(0, _wcsicmp(c.className, item.className.c_str())) << "class";
            EXPECT_EQ(english ? InEnglish(expected.id, c.text) : c.text, item.text);
            EXPECT_EQ(c.x, item.x);
            EXPECT_EQ(c.y, item.y);
            EXPECT_EQ(c.cx, item.cx);
            EXPECT_EQ(c.cy, item.cy);
            EXPECT_EQ(c.style, item.style);
            EXPECT_EQ(c.exStyle, item.exStyle);
            // Needed besides the comparison above: a Japanese text left in the English template,
            // with no row in InEnglish, would be expected in Japanese too and pass there.
            if (english) {
                EXPECT_FALSE(HasJapanese(item.text));
            }
        }
    }
}

// Each template made into its window in each language: the captions and labels read back.
TEST_P(ResourcesIn, EveryDialogShowsItsTexts)
{
    const LANGID language = GetParam().language;
    // The language is a setting of the whole process and CreateLanguageDialog takes none as an
    // argument. It is therefore switched before the first window is made and put back at the end,
    // so that later tests find it as it was.
    const LANGID before = CurrentLanguage();
    SetLanguage(language);
    // Made before the loop because the two page templates have WS_CHILD and cannot be created
    // without a parent. The same window is then checked when the loop comes to IDD_SETTINGS.
    HWND frame = CreateLanguageDialog(IDD_SETTINGS, nullptr, QuietProc, 0);
    ASSERT_TRUE(frame);
    for (const CDialog& expected : Dialogs()) {
        SCOPED_TRACE(expected.id);
        // The template itself supplies the expected texts here.
        // EveryDialogTemplateHoldsItsControls ties the template to the list, and this test ties
        // the window to the template.
        const CDialogTemplate t = LoadDialogTemplate(expected.id, language);
        const bool page = expected.id == IDD_GENERAL || expected.id == IDD_EACHPOINT;
        HWND dialog = expected.id == IDD_SETTINGS ? frame
                                                  : CreateLanguageDialog(expected.id, page ? frame : nullptr, QuietProc, 0);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(t.caption, WindowText(dialog));
        // The dialog manager creates the controls in template order, and walking from the first
        // child through GW_HWNDNEXT meets them in that order. The settings window is checked
        // before the pages become further children of it, as IDD_SETTINGS comes before them in
        // Dialogs.
        HWND child = GetWindow(dialog, GW_CHILD);
        for (const CTemplateItem& item : t.items) {
            ASSERT_TRUE(child);
            // A text such as "#107" names the icon to load and is not a caption that the window
            // would give back.
            if (item.text.empty() || item.text[0] != L'#') {
                EXPECT_EQ(item.text, WindowText(child)) << item.id;
            }
            child = GetWindow(child, GW_HWNDNEXT);
        }
        // The settings window has to outlive its own turn, since the pages that follow are made
        // inside it.
        if (dialog != frame) {
            DestroyWindow(dialog);
        }
    }
    DestroyWindow(frame);
    SetLanguage(before);
}

namespace {

// One expected menu item in both languages, with the tab and the key text included. A separator
// has null texts, and it is the null ja that the test goes by.
struct CMenuLine {
    UINT id;                // 0: a separator
    const wchar_t* ja;
    const wchar_t* en;
};

struct CMenuPopup {
    const wchar_t* ja;
    const wchar_t* en;
    std::vector<CMenuLine> items;
};

// WM_COMMAND carries a command id in 16 bits, so this value cannot meet a real one. The test never
// compares it with the id read from the menu; it only selects the branch that looks into the
// submenu.
const UINT kCalibrationPopup = 0xFFFFFFFFu;    // stands for the calibration submenu

// The items in menu order, with separators taking a position of their own: the first menu has 13
// positions, four of them separators, and the second has 8 with one separator. Both languages
// stand in one row because they must hold the same commands in the same order.
std::vector<CMenuPopup> ExpectedMenus()
{
    return {
        {L"設定(&F)", L"&File", {
            {IDM_SETTINGS, L"設定(&S)...", L"&Settings..."},
            {IDM_COPY, L"コピー(&C)\tCtrl+C", L"&Copy\tCtrl+C"},
            {0, nullptr, nullptr},
            {IDM_COPY_PICTURE, L"画像をコピー(&G)\tCtrl+Shift+C", L"Copy &picture\tCtrl+Shift+C"},
            {IDM_SAVE_PICTURE, L"画像を保存(&V)...", L"Sa&ve picture..."},
            {0, nullptr, nullptr},
            {IDM_RECORD, L"記録(&M)\tCtrl+M", L"R&ecord\tCtrl+M"},
            {IDM_RESULTS, L"結果(&U)...", L"Res&ults..."},
            {kCalibrationPopup, L"校正(&I)", L"Cal&ibration"},
            {0, nullptr, nullptr},
            {IDM_ABOUT, L"バージョン情報(&A)...\tAlt+/", L"&About Kowrel...\tAlt+/"},
            {0, nullptr, nullptr},
            {IDM_EXIT, L"終了(&X)", L"E&xit"},
        }},
        {L"表示(&V)", L"&View", {
            {IDM_BLINK, L"点滅(&B)\tF2", L"&Blink\tF2"},
            {IDM_FREEZE, L"画面を止める(&Z)\tF3", L"&Freeze screen\tF3"},
            {IDM_RESET_POSITIONS, L"位置を元に戻す(&O)", L"Reset p&ositions"},
            {0, nullptr, nullptr},
            {IDM_LOUPE, L"ルーペ(&L)", L"&Loupe"},
            {IDM_OUTLINE, L"三角形を表示(&T)", L"Show &triangle"},
            {IDM_CIRCLES, L"円を表示(&R)", L"Show ci&rcles"},
            {IDM_SNAP, L"吸着(&N)", L"S&nap to picture"},
        }},
    };
}

std::wstring MenuItemText(HMENU menu, int position, UINT* id, UINT* type)
{
    wchar_t text[128] = L"";
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    // MIIM_STRING asks for the text and MIIM_FTYPE for the type bits. The older MIIM_TYPE, which
    // combines the two, may not be used together with them.
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 128;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) {
        return L"<none>";
    }
    *id = info.wID;
    *type = info.fType;
    return text;
}

// The access key of a menu text: the letter after the single '&', upper case; 0 when there is none.
wchar_t AccessKey(const std::wstring& text)
{
    // "Sa&ve picture..." has its '&' at 2 and gives 'V'; "設定(&F)" has it at 3 and gives 'F'. An
    // '&' at the very end marks no letter and counts as none.
    const size_t at = text.find(L'&');
    if (at == std::wstring::npos || at + 1 >= text.size()) {
        return 0;
    }
    // Upper case makes the keys comparable, since Windows takes a menu letter in either case.
    return towupper(text[at + 1]);
}

// What a menu item writes after its tab for an accelerator: "Ctrl+C", "Alt+/", "F2".
std::wstring KeyText(const ACCEL& accel)
{
    // The prefixes are added in the fixed order Ctrl, Shift, Alt, which the menu texts must
    // follow: Ctrl+Shift+C matches, Shift+Ctrl+C would not.
    std::wstring text;
    if (accel.fVirt & FCONTROL) {
        text += L"Ctrl+";
    }
    if (accel.fVirt & FSHIFT) {
        text += L"Shift+";
    }
    if (accel.fVirt & FALT) {
        text += L"Alt+";
    }
    // The key is a virtual key code only when FVIRTKEY is set; otherwise it is a character, and
    // the value of VK_F1 would be the letter 'p'. VK_F2 gives VK_F2 - VK_F1 + 1 = 2, so "F2".
    if ((accel.fVirt & FVIRTKEY) && accel.key >= VK_F1 && accel.key <= VK_F24) {
        text += L"F" + std::to_wstring(accel.key - VK_F1 + 1);
    } else {
        // This serves both kinds of key that are left: a plain character such as '/', and the
        // virtual key codes of letters and digits, which equal their upper-case character codes.
        text += static_cast<wchar_t>(accel.key);
    }
    return text;
}

// The text after the tab of the item with command id anywhere in the menu, or "<none>".
std::wstring ShownKey(HMENU menu, UINT id)
{
    // Searches depth first and stops at the first item with the id.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        HMENU sub = GetSubMenu(menu, i);
        // An item that opens a submenu is no command itself, so its own id is not compared; a
        // submenu without the command lets the search go on with the next item.
        if (sub) {
            const std::wstring found = ShownKey(sub, id);
            if (found != L"<none>") {
                return found;
            }
            continue;
        }
        UINT itemId = 0;
        UINT type = 0;
        const std::wstring text = MenuItemText(menu, i, &itemId, &type);
        if (itemId == id && !(type & MFT_SEPARATOR)) {
            const size_t tab = text.find(L'\t');
            return tab == std::wstring::npos ? L"" : text.substr(tab + 1);
        }
    }
    return L"<none>";
}

} // namespace

TEST_P(ResourcesIn, MenuHoldsTheCommandsInOrder)
{
    const bool english = GetParam().language == kLanguageEnglish;
    HMENU menu = LoadLanguageMenu(GetParam().language, IDR_MAINMENU);
    ASSERT_TRUE(menu);
    const std::vector<CMenuPopup> expected = ExpectedMenus();
    // The counts of the bar and of each menu must match before the items are read, as both are
    // then walked by the same index.
    ASSERT_EQ(static_cast<int>(expected.size()), GetMenuItemCount(menu));
    for (size_t m = 0; m < expected.size(); ++m) {
        SCOPED_TRACE(m);
        UINT id = 0;
        UINT type = 0;
        EXPECT_EQ(english ? expected[m].en : expected[m].ja, MenuItemText(menu, static_cast<int>(m), &id, &type));
        HMENU popup = GetSubMenu(menu, static_cast<int>(m));
        ASSERT_TRUE(popup);
        const std::vector<CMenuLine>& items = expected[m].items;
        ASSERT_EQ(static_cast<int>(items.size()), GetMenuItemCount(popup));
        for (size_t i = 0; i < items.size(); ++i) {
            const std::wstring text = MenuItemText(popup, static_cast<int>(i), &id, &type);
            // A separator is checked by its type bit alone, since it has neither a text nor a
            // command.
            if (!items[i].ja) {
                EXPECT_TRUE(type & MFT_SEPARATOR) << i;
            } else if (items[i].id == kCalibrationPopup) {
                EXPECT_EQ(english ? items[i].en : items[i].ja, text) << i;
                HMENU calibration = GetSubMenu(popup, static_cast<int>(i));
                ASSERT_TRUE(calibration);
                // With exactly two items, the two lookups by command below account for the whole
                // submenu. They do not depend on the order in which the two stand.
                ASSERT_EQ(2, GetMenuItemCount(calibration));
                wchar_t sub[64];
                GetMenuStringW(calibration, IDM_CALIBRATION_SAVE, sub, 64, MF_BYCOMMAND);
                EXPECT_STREQ(english ? L"S&ave current calibration..." : L"現在の校正を保存(&A)...", sub);
                GetMenuStringW(calibration, IDM_CALIBRATION_MANAGE, sub, 64, MF_BYCOMMAND);
                EXPECT_STREQ(english ? L"&Manage calibrations..." : L"校正の管理(&M)...", sub);
            } else {
                EXPECT_EQ(items[i].id, id) << i;
                EXPECT_EQ(english ? items[i].en : items[i].ja, text) << i;
            }
        }
    }
    // Destroys the submenus along with the bar, so none of the handles from GetSubMenu is
    // destroyed separately.
    DestroyMenu(menu);
}

// Alt and a letter reach one item only: every item, and every menu of the bar, has an access key
// of its own within its menu.
TEST_P(ResourcesIn, AccessKeysAreUniqueWithinEachMenu)
{
    HMENU menu = LoadLanguageMenu(GetParam().language, IDR_MAINMENU);
    ASSERT_TRUE(menu);
    std::vector<HMENU> menus = {menu};
    // The list grows while it is walked: submenus found below are appended and visited in later
    // rounds. The loop must therefore use an index and ask for the size each time, as push_back
    // can make iterators invalid.
    for (size_t m = 0; m < menus.size(); ++m) {
        // Starts empty for every menu because a letter has to be unique only within its own: 'V'
        // opens View in the English bar and also picks "Sa&ve picture..." inside File.
        std::wstring seen;
        for (int i = 0; i < GetMenuItemCount(menus[m]); ++i) {
            UINT id = 0;
            UINT type = 0;
            const std::wstring text = MenuItemText(menus[m], i, &id, &type);
            if (type & MFT_SEPARATOR) {
                continue;
            }
            const wchar_t key = AccessKey(text);
            SCOPED_TRACE(testing::Message() << "menu " << m << " item " << i);
            EXPECT_NE(0, key) << "no access key";
            EXPECT_EQ(std::wstring::npos, seen.find(key)) << "access key taken twice";
            // Also holds when there is no '&' at all, as both searches then give npos; that case
            // is caught by the check for a missing key above.
            EXPECT_EQ(text.find(L'&'), text.rfind(L'&')) << "one '&' only";
            seen += key;
            if (HMENU sub = GetSubMenu(menus[m], i)) {
                menus.push_back(sub);
            }
        }
    }
    // Guards against a test that passes because it looked at too little.
    EXPECT_GE(menus.size(), 3u) << "the bar and its two menus";
    DestroyMenu(menu);
}

// Each key of the accelerator table is written beside its command's menu item, as the
// accelerator reads.
TEST_P(ResourcesIn, MenuItemsShowTheirKeys)
{
    HMENU menu = LoadLanguageMenu(GetParam().language, IDR_MAINMENU);
    ASSERT_TRUE(menu);
    HACCEL table = LoadAcceleratorsW(g_hInstance, MAKEINTRESOURCEW(IDR_ACCELERATORS));
    ASSERT_TRUE(table);
    ACCEL accel[32];
    // Returns the number of entries copied, at most 32, in the order of the table. That order
    // matters below, where the first key of a command is the one expected in the menu.
    const int count = CopyAcceleratorTableW(table, accel, 32);
    ASSERT_GT(count, 0);
    std::vector<UINT> shown;
    for (int i = 0; i < count; ++i) {
        // A second key for the same command ("Alt+?" beside "Alt+/") is not written again.
        bool first = true;
        // The table begins with two entries for IDM_ABOUT, '/' and then '?'. The first is compared
        // and its command remembered, so the menu must show "Alt+/"; the second is passed over.
        for (UINT id : shown) {
            first = first && id != accel[i].cmd;
        }
        if (!first) {
            continue;
        }
        shown.push_back(accel[i].cmd);
        EXPECT_EQ(KeyText(accel[i]), ShownKey(menu, accel[i].cmd)) << accel[i].cmd;
    }
    DestroyAcceleratorTable(table);
    DestroyMenu(menu);
}

// Supplies the parameters for the TEST_P bodies above; a further language would be added to this
// list.
INSTANTIATE_TEST_SUITE_P(Languages, ResourcesIn,
                         testing::Values(CLanguageCase{kLanguageJapanese, "Japanese"},
                                         CLanguageCase{kLanguageEnglish, "English"}),
                         CaseName);

TEST(Resources, AcceleratorsOpenAboutBlinkCopyAndFreeze)
{
    HACCEL table = LoadAcceleratorsW(g_hInstance, MAKEINTRESOURCEW(IDR_ACCELERATORS));
    ASSERT_TRUE(table);
    // One place more than the seven entries expected. CopyAcceleratorTableW returns no more than
    // the buffer holds, so with seven places a longer table would still report 7.
    ACCEL accel[8];
    const int count = CopyAcceleratorTableW(table, accel, 8);
    ASSERT_EQ(7, count);
    // Without FVIRTKEY the key is a character, so '/' and '?' are matched by what the keyboard
    // layout produces rather than by a particular key.
    EXPECT_EQ(FALT | FNOINVERT, accel[0].fVirt);
    EXPECT_EQ('/', accel[0].key);
    EXPECT_EQ(IDM_ABOUT, accel[0].cmd);
    EXPECT_EQ(FALT | FNOINVERT, accel[1].fVirt);
    EXPECT_EQ('?', accel[1].key);
    EXPECT_EQ(IDM_ABOUT, accel[1].cmd);
    EXPECT_EQ(FVIRTKEY | FNOINVERT, accel[2].fVirt);
    EXPECT_EQ(VK_F2, accel[2].key);
    EXPECT_EQ(IDM_BLINK, accel[2].cmd);
    EXPECT_EQ(FVIRTKEY | FCONTROL | FNOINVERT, accel[3].fVirt);
    EXPECT_EQ('C', accel[3].key);
    EXPECT_EQ(IDM_COPY, accel[3].cmd);
    // The key is the same 'C' as for IDM_COPY, because a virtual key code does not change with
    // Shift; FSHIFT alone tells the two commands apart.
    EXPECT_EQ(FVIRTKEY | FCONTROL | FSHIFT | FNOINVERT, accel[4].fVirt);
    EXPECT_EQ('C', accel[4].key);
    EXPECT_EQ(IDM_COPY_PICTURE, accel[4].cmd);
    EXPECT_EQ(FVIRTKEY | FCONTROL | FNOINVERT, accel[5].fVirt);
    EXPECT_EQ('M', accel[5].key);
    EXPECT_EQ(IDM_RECORD, accel[5].cmd);
    EXPECT_EQ(FVIRTKEY | FNOINVERT, accel[6].fVirt);
    EXPECT_EQ(VK_F3, accel[6].key);
    EXPECT_EQ(IDM_FREEZE, accel[6].cmd);
    DestroyAcceleratorTable(table);
}

// The Points page's right column: every group's swatch, fill button and text button in one
// straight line, at the same place in its group.
TEST(Resources, PointsPageRightColumnIsOneStraightLine)
{
    for (LANGID language : {kLanguageJapanese, kLanguageEnglish}) {
        const CDialogTemplate t = LoadDialogTemplate(IDD_EACHPOINT, language);
        ASSERT_TRUE(t.valid);
        // One row of ids for each of the three columns, with the five centre groups from top to
        // bottom. Only the x positions are compared; by the lists above they are 112, 127 and 165.
        const int columns[3][5] = {
            {IDC_SWATCH_I, IDC_SWATCH_O, IDC_SWATCH_H, IDC_SWATCH_G, IDC_SWATCH_EX},
            {IDC_COLOR_I, IDC_COLOR_O, IDC_COLOR_H, IDC_COLOR_G, IDC_COLOR_EX},
            {IDC_TEXT_I, IDC_TEXT_O, IDC_TEXT_H, IDC_TEXT_G, IDC_TEXT_EX},
        };
        for (const auto& column : columns) {
            // Stands for "no control found yet". The first control of the column sets the position
            // that the others must share, so no coordinate is written into this test.
            int x = -1;
            for (int id : column) {
                for (const CTemplateItem& item : t.items) {
                    if (item.id == id) {
                        if (x < 0) {
                            x = item.x;
                        }
                        EXPECT_EQ(x, item.x) << id;
                    }
                }
            }
            // Without this, a column whose ids are not in the template would pass, as no
            // comparison would ever have been made.
            EXPECT_GE(x, 0);
        }
    }
}

// The English interface writes American English, as its "Color" and "Incenter" do.
TEST(Resources, EnglishTextsUseOneSpelling)
{
    std::vector<std::wstring> texts;
    // Goes through the whole range instead of a list of ids, so a string added below 1000 is
    // checked without a change here. Ids without a string give empty texts.
    for (int id = 0; id < 1000; ++id) {
        texts.push_back(LoadText(kLanguageEnglish, id));
    }
    for (int dialog : {IDD_ABOUT, IDD_PANEL, IDD_SETTINGS, IDD_GENERAL, IDD_EACHPOINT}) {
        const CDialogTemplate t = LoadDialogTemplate(dialog, kLanguageEnglish);
        texts.push_back(t.caption);
        for (const CTemplateItem& item : t.items) {
            texts.push_back(item.text);
        }
    }
    int words = 0;
    // Takes a copy, so that the text can be put in lower case and a capitalised "Colour" is found
    // as well.
    for (std::wstring text : texts) {
        for (wchar_t& c : text) {
            c = towlower(c);
        }
        // Parts of words are enough: "centre" is also found in "circumcentre", "metre" in
        // "millimetre", and "minimis" in both "minimise" and "minimising".
        for (const wchar_t* british : {L"colour", L"centre", L"behaviour", L"grey", L"minimis", L"metre"}) {
            EXPECT_EQ(std::wstring::npos, text.find(british)) << std::string(text.begin(), text.end());
        }
        // Counts the texts that are not empty, not the words in them. The check for more than 100
        // afterwards makes sure that the search had something to look at.
        words += text.empty() ? 0 : 1;
    }
    EXPECT_GT(words, 100);
}

TEST(Resources, StringTable)
{
    // The expected strings by id, in both languages. Every row is looked up in both, so a string
    // missing in one language shows up as an empty text against the expected one.
    const struct { int id; const wchar_t* ja; const wchar_t* en; } strings[] = {
        {103, L"Kowrel", L"Kowrel"},
        {200, L"×", L"×"}, {201, L"×", L"×"}, {202, L"Ａ", L"A"}, {203, L"Ｂ", L"B"}, {204, L"Ｃ", L"C"},
        {205, L"Ｉ", L"I"}, {206, L"Ｏ", L"O"}, {207, L"Ｈ", L"H"}, {208, L"Ｇ", L"G"},
        {209, L"IA", L"IA"}, {210, L"IB", L"IB"}, {211, L"IC", L"IC"},
        {220, L"色", L"Color"}, {221, L"色", L"Fill color"}, {222, L"文字色", L"Text color"},
        {230, L"°", L"°"}, {231, L"′", L"′"}, {232, L"″", L"″"}, {240, L"2π", L"2π"},
        {250, L"0桁", L"0"}, {251, L"1桁", L"1"}, {252, L"2桁", L"2"}, {253, L"3桁", L"3"},
        {254, L"4桁", L"4"}, {255, L"5桁", L"5"}, {256, L"6桁", L"6"}, {257, L"7桁", L"7"},
        {260, L"全般", L"General"}, {261, L"各点", L"Points"}, {262, L"一列目", L"Row"},
        {270, L"度", L"Degrees"}, {271, L"度-分", L"Deg-min"}, {272, L"度-分-秒", L"Deg-min-sec"},
        {273, L"ラジアン", L"Radians"}, {274, L"グラジアン", L"Grads"}, {275, L"パーセント", L"Percent"},
        {276, L"ミル", L"Mils"}, {277, L"その他", L"Other"},
        {280, L"AB", L"AB"}, {281, L"AC", L"AC"}, {282, L"BC", L"BC"},
        {283, L"∠A", L"∠A"}, {284, L"∠B", L"∠B"}, {285, L"∠C", L"∠C"},
        {286, L"S ：三角形の面積", L"S: area"}, {287, L"r ：内接円の半径", L"r: inradius"},
        {288, L"R ：外接円の半径", L"R: circumradius"}, {289, L"基準", L"Reference"},
        {300, L"「A」の色", L"Fill color of A"}, {301, L"「A」の文字色", L"Text color of A"},
        {302, L"「B」の色", L"Fill color of B"}, {303, L"「B」の文字色", L"Text color of B"},
        {304, L"「C」の色", L"Fill color of C"}, {305, L"「C」の文字色", L"Text color of C"},
        {306, L"基準の色", L"Fill color of the reference markers"}, {307, L"「×」の文字色", L"Text color of ×"},
        {320, L"３点にする", L"Measure a triangle with three points"}, {321, L"内心 Ｉ", L"Incenter I"},
        {322, L"外心 Ｏ", L"Circumcenter O"}, {323, L"垂心 Ｈ", L"Orthocenter H"}, {324, L"重心 Ｇ", L"Centroid G"},
        {325, L"傍心 IA、IB、IC", L"Excenters IA, IB, IC"},
        {900, L"単位", L"Unit"}, {901, L"画像を保存", L"Save picture"},
        {902, L"PNG 画像 (*.png)|*.png|", L"PNG picture (*.png)|*.png|"},
        {903, L"画像を保存できませんでした。\n\n%ls\n\n%ls\n\n別の場所を選んでください。",
         L"The picture could not be saved.\n\n%ls\n\n%ls\n\nChoose another place."},
        {910, L"Kowrel \u2013 停止中", L"Kowrel \u2013 frozen"},
    };
    for (const auto& s : strings) {
        EXPECT_EQ(s.ja, LoadText(kLanguageJapanese, s.id)) << s.id;
        EXPECT_EQ(s.en, LoadText(kLanguageEnglish, s.id)) << s.id;
    }
    // The full-width marker labels are U+FF21 and following; the reference labels U+00D7.
    EXPECT_EQ(0xFF21, LoadText(kLanguageJapanese, 202)[0]);
    EXPECT_EQ(0x00D7, LoadText(kLanguageEnglish, 200)[0]);
    // The program's own lookup copies like LoadStringW, cut to the buffer.
    const LANGID before = CurrentLanguage();
    SetLanguage(kLanguageEnglish);
    // Room for four characters and the closing null, so "Degrees" is cut to "Degr" and the count
    // returned is 4, without the null.
    wchar_t text[5];
    EXPECT_EQ(4, LoadLanguageString(270, text, 5));
    EXPECT_STREQ(L"Degr", text);
    // The buffer still holds "Degr" at this point, so the check after this one shows that a failed
    // lookup empties it.
    EXPECT_EQ(0, LoadLanguageString(299, text, 5)) << "no such string";
    EXPECT_STREQ(L"", text);
    SetLanguage(before);
}

TEST(Resources, IconsAndCursorHaveTheirImages)
{
    DWORD size = 0;
    const BYTE* group = ResourceData(MAKEINTRESOURCEW(IDI_KOWREL), RT_GROUP_ICON, &size);
    ASSERT_TRUE(group);
    // The group starts with three 16-bit words: reserved, type and number of images. At least
    // these six bytes must exist before the number is read at offset 4.
    ASSERT_GE(size, 6u);
    const WORD count = *reinterpret_cast<const WORD*>(group + 4);
    ASSERT_EQ(3, count);
    std::vector<int> widths;
    for (int i = 0; i < count; ++i) {
        // Entries of 14 bytes follow the 6-byte header, so the widths are at offsets 6, 20 and 34.
        // The width is a single byte, in which 0 would stand for 256.
        widths.push_back(group[6 + 14 * i]);    // GRPICONDIRENTRY: bWidth first
    }
    // The order counts as well as the sizes: the images are expected as 32, 16 and 48 pixels wide.
    EXPECT_EQ((std::vector<int>{32, 16, 48}), widths);

    group = ResourceData(MAKEINTRESOURCEW(IDI_SMALL), RT_GROUP_ICON, &size);
    ASSERT_TRUE(group);
    EXPECT_EQ(1, *reinterpret_cast<const WORD*>(group + 4));
    EXPECT_EQ(16, group[6]);
    EXPECT_TRUE(LoadImageW(g_hInstance, MAKEINTRESOURCEW(IDI_SMALL), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    EXPECT_TRUE(LoadImageW(g_hInstance, MAKEINTRESOURCEW(IDI_KOWREL), IMAGE_ICON, 48, 48, LR_DEFAULTCOLOR));

    group = ResourceData(MAKEINTRESOURCEW(IDC_TURN_CURSOR), RT_GROUP_CURSOR, &size);
    ASSERT_TRUE(group);
    const WORD cursors = *reinterpret_cast<const WORD*>(group + 4);
    ASSERT_EQ(3, cursors);
    for (int i = 0; i < cursors; ++i) {
        // CURSORDIRENTRY: width, height (twice the image height), planes, bit count, bytes, id
        const BYTE* entry = group + 6 + 14 * i;
        EXPECT_EQ(32, *reinterpret_cast<const WORD*>(entry));
        EXPECT_EQ(64, *reinterpret_cast<const WORD*>(entry + 2));
        // The id follows four 16-bit words and a 32-bit byte count: 4 * 2 + 4 = 12. It names the
        // RT_CURSOR resource that holds the image.
        const WORD imageId = *reinterpret_cast<const WORD*>(entry + 12);
        DWORD imageSize = 0;
        const BYTE* image = ResourceData(MAKEINTRESOURCEW(imageId), RT_CURSOR, &imageSize);
        ASSERT_TRUE(image);
        // The data of an RT_CURSOR resource begins with the two words of the hot spot, ahead of
        // the bitmap header. With an image 32 pixels wide, 15 is beside the middle.
        EXPECT_EQ(15, *reinterpret_cast<const WORD*>(image));         // hot spot x
        EXPECT_EQ(15, *reinterpret_cast<const WORD*>(image + 2));     // hot spot y
    }
    // With LR_SHARED the handle belongs to the system and must not be destroyed. Sizes of 0
    // without LR_DEFAULTSIZE mean the size stored in the resource.
    EXPECT_TRUE(LoadImageW(g_hInstance, MAKEINTRESOURCEW(IDC_TURN_CURSOR), IMAGE_CURSOR, 0, 0, LR_SHARED));
}

TEST(Resources, VersionIsOnePointOnePointTwo)
{
    DWORD size = 0;
    const BYTE* data = ResourceData(MAKEINTRESOURCEW(VS_VERSION_INFO), RT_VERSION, &size);
    ASSERT_TRUE(data);
    // The value with which a VS_FIXEDFILEINFO begins; it marks where the structure lies within the
    // version data.
    const DWORD signature = 0xFEEF04BD;
    const VS_FIXEDFILEINFO* info = nullptr;
    // The structure is aligned to four bytes behind a header and a name, so steps of four reach
    // it. The bound leaves room for the whole structure, which keeps the fields read below inside
    // the resource.
    for (DWORD at = 0; at + sizeof(VS_FIXEDFILEINFO) <= size; at += 4) {
        if (std::memcmp(data + at, &signature, 4) == 0) {
            info = reinterpret_cast<const VS_FIXEDFILEINFO*>(data + at);
            break;
        }
    }
    ASSERT_TRUE(info);
    EXPECT_EQ(MAKELONG(1, 1), info->dwFileVersionMS);
    // MAKELONG takes the low word first. The upper half of the version is therefore 1.1 and this
    // lower half 2.0, together 1.1.2.0.
    EXPECT_EQ(MAKELONG(0, 2), info->dwFileVersionLS);
    EXPECT_EQ(MAKELONG(1, 1), info->dwProductVersionMS);
    // A Japanese and an English block of texts.
    const std::wstring texts(reinterpret_cast<const wchar_t*>(data), size / sizeof(wchar_t));
    // The name of a text block is its language and code page in hexadecimal: 0411 is Japanese,
    // 0409 American English, and 04b0 is 1200, Unicode. The search covers the whole resource
    // because the string was built with a length and so keeps the nulls between the entries.
    EXPECT_NE(std::wstring::npos, texts.find(L"041104b0"));
    EXPECT_NE(std::wstring::npos, texts.find(L"040904b0"));
    EXPECT_NE(std::wstring::npos, texts.find(L"Kowrel 画面上の三角形の計測"));
    EXPECT_NE(std::wstring::npos, texts.find(L"Kowrel: measures triangles on the screen"));
}

TEST(Resources, ManifestAsksForCommonControlsSixAndDpiAwareness)
{
    DWORD size = 0;
    // The number 1 is the resource id under which Windows looks for the manifest of a program.
    const BYTE* data = ResourceData(MAKEINTRESOURCEW(1), RT_MANIFEST, &size);
    ASSERT_TRUE(data);
    // Built with the resource's size, as the data has no closing null. The searches below match
    // exact text, so other spacing or another order of attributes in the manifest would fail them.
    const std::string manifest(reinterpret_cast<const char*>(data), size);
    EXPECT_NE(std::string::npos, manifest.find("Microsoft.Windows.Common-Controls"));
    EXPECT_NE(std::string::npos, manifest.find("version=\"6.0.0.0\""));
    EXPECT_NE(std::string::npos, manifest.find("processorArchitecture=\"*\""));
    // Both elements are needed: a Windows that knows dpiAwareness uses the first mode in its list
    // that it supports, while an older one reads only dpiAware.
    EXPECT_NE(std::string::npos, manifest.find("<dpiAware>true/pm</dpiAware>"));
    EXPECT_NE(std::string::npos, manifest.find("<dpiAwareness>PerMonitorV2, PerMonitor</dpiAwareness>"));
    EXPECT_NE(std::string::npos, manifest.find("http://schemas.microsoft.com/SMI/2016/WindowsSettings"));
    // Started with the rights of its user: no elevation prompt, no virtualised files.
    EXPECT_NE(std::string::npos, manifest.find("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"));
    // Windows 7, 8, 8.1 and 10/11.
    for (const char* os : {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
                           "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {
        EXPECT_NE(std::string::npos, manifest.find(std::string("<supportedOS Id=\"") + os + "\"/>")) << os;
    }
    // Version 6 is the one loaded for this program: the side-by-side copy, not the system one.
    // (Wine's copy reports 5.81 from DllGetVersion, so the path tells.)
    HMODULE comctl = LoadLibraryW(L"comctl32.dll");
    ASSERT_TRUE(comctl);
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(comctl, path, MAX_PATH);
    const std::wstring loaded(path);
    // The side-by-side folder's name holds the component's name, its public key token and then its
    // version, so the "6." after the last underscore is the major version of the copy loaded.
    EXPECT_NE(std::wstring::npos, loaded.find(L"common-controls_6595b64144ccf1df_6.")) << loaded;
    // Gives back the reference taken by LoadLibraryW.
    FreeLibrary(comctl);
}

// The manifest's awareness reaches the process: window positions and sizes are physical pixels.
TEST(Resources, ProcessIsPerMonitorDpiAware)
{
    // The functions are looked up at run time because older Windows lacks them, and a direct
    // import would keep the whole test program from starting there. The void pointer takes the
    // place of the DPI context handle.
    typedef void* (WINAPI * GetContext)();
    typedef int (WINAPI * GetAwareness)(void*);
    // Takes no reference to the module, so there is nothing to free.
    HMODULE user = GetModuleHandleW(L"user32.dll");
    const GetContext context = reinterpret_cast<GetContext>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetThreadDpiAwarenessContext")));
    const GetAwareness awareness = reinterpret_cast<GetAwareness>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetAwarenessFromDpiAwarenessContext")));
    if (!context || !awareness) {
        GTEST_SKIP() << "no per-monitor DPI functions on this system";
    }
    // A per-monitor version 2 context gives the same value as a version 1 context, so either mode
    // from the manifest passes.
    EXPECT_EQ(2, awareness(context()));   // DPI_AWARENESS_PER_MONITOR_AWARE
}

TEST(Resources, TheResultsStringsInBothLanguages)
{
    // Collects the ids from ranges. Strings added between the first and the last id of a range are
    // checked without a change here, but the ids within a range must stay consecutive, as a gap
    // would count as an empty string.
    std::vector<int> ids;
    for (int i = 0; i < kResultColumnCount; ++i) {
        ids.push_back(IDS_RESULT_COLUMN_FIRST + i);
    }
    for (int id = IDS_UNIT_LABEL; id <= IDS_CALIBRATION_NAME_USED; ++id) {
        ids.push_back(id);
    }
    // One tip for each of the nine measured values of the panel; the reference has none in this
    // range.
    for (int i = 0; i < 9; ++i) {
        ids.push_back(IDS_VALUE_TIP_FIRST + i);
    }
    for (int id = IDS_RESULTS_NOT_READ; id <= IDS_RESULTS_SAVE_ELSEWHERE; ++id) {
        ids.push_back(id);
    }
    ids.push_back(IDS_RECORDED_NOTE);
    for (int id : ids) {
        EXPECT_FALSE(LoadText(kLanguageJapanese, id).empty()) << id;
        const std::wstring english = LoadText(kLanguageEnglish, id);
        EXPECT_FALSE(english.empty()) << id;
        EXPECT_FALSE(HasJapanese(english)) << id;
    }
    // The formats take what the program passes: a count, a path, a name.
    // The formats take what the program passes, in this order: a count, a path and a reason, a name.
    const struct { int id; const wchar_t* formats; } formats[] = {
        {IDS_UNREADABLE_ROWS, L"%d"}, {IDS_RESULTS_NOT_SAVED, L"%ls%ls"}, {IDS_CALIBRATION_NAME_USED, L"%ls"},
        {IDS_RESULTS_NOT_READ, L"%ls%ls"}, {IDS_EXPORT_FAILED, L"%ls%ls"}, {IDS_RESULTS_UNSAVED, L"%ls"},
        {IDS_RESULTS_SAVE_ELSEWHERE, L""}, {IDS_RECORDED_NOTE, L"%u"},
    };
    // Joins the placeholders of a text in their order and compares them with the list. A
    // translation that drops, adds or swaps one would make the formatting function read the wrong
    // arguments.
    for (const auto& f : formats) {
        for (LANGID language : {kLanguageJapanese, kLanguageEnglish}) {
            const std::wstring text = LoadText(language, f.id);
            std::wstring places;
            for (size_t at = text.find(L'%'); at != std::wstring::npos; at = text.find(L'%', at + 1)) {
                // A text with a path and then a reason gives "%ls%ls". For the other formats the
                // sign and one letter are enough: "%d" or "%u". A text without any gives an empty
                // result, as expected for IDS_RESULTS_SAVE_ELSEWHERE.
                places += text.compare(at, 3, L"%ls") == 0 ? L"%ls" : text.substr(at, 2);
            }
            EXPECT_EQ(f.formats, places) << f.id;
        }
    }
    // Each tip names its figure first, as the panel's label does.
    EXPECT_EQ(0u, LoadText(kLanguageEnglish, IDS_VALUE_TIP_FIRST).find(L"AB: length of side AB in reference units"));
    // A position of 0 means that the tip begins with the name. The tips follow the panel's rows
    // AB, AC, BC, ∠A, so the one at offset 3 belongs to angle A.
    EXPECT_EQ(0u, LoadText(kLanguageJapanese, IDS_VALUE_TIP_FIRST + 3).find(L"∠A"));
    EXPECT_EQ(L"単位", LoadText(kLanguageJapanese, IDS_UNIT_LABEL));
    EXPECT_EQ(L"Unit", LoadText(kLanguageEnglish, IDS_UNIT_LABEL));
}
