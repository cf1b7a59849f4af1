// The unit name and named calibrations in the running panel: typed on the general page, shown
// after the reference field, in the copy, the results and the value tips; calibrations saved,
// chosen from the menu, renamed, deleted and kept across a restart; a settings file with broken
// entries; and the value fields' tooltips shown by the real cursor.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include "results/calibration_menu.h"
#include "settings/settings_saver.h"
#include "app/clipboard_copy.h"
#include "results/results_store.h"
#include "app/value_tips.h"
#include "core/calibration.h"
#include "core/view.h"
#include "settings/calibration_profile.h"
#include "res/language.h"
#include "res/resource.h"
#include "support/panel_fixture.h"
#include "support/results_driver.h"
#include "support/results_fixture.h"
#include "support/settings_owner.h"

namespace {

class CalibrationTest : public CResultsPanelTest {
protected:
    void TearDown() override
    {
        CResultsPanelTest::TearDown();
        g_calibrations.clear();
    }

    void StartSteady()
    {
        Start();
        ASSERT_TRUE(FinishBlinking());
    }

    void Restart()
    {
        EndPanel();
        ResetView();
        g_calibrations.clear();
        StartSteady();
    }

    // Types a unit name on the general page and presses OK.
    void TypeUnitName(const wchar_t* text)
    {
        PostMessageW(g_hPanel, WM_COMMAND, IDM_SETTINGS, 0);
        ASSERT_TRUE(PumpPanel([] { return g_hSettingsDlg && SettingsPage() && IsWindowVisible(g_hSettingsDlg); }));
        HWND edit = GetDlgItem(SettingsPage(), IDC_UNIT_NAME);
        ASSERT_TRUE(edit);
        SetForegroundWindow(g_hSettingsDlg);
        SendMessageW(g_hSettingsDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
        ASSERT_TRUE(PumpPanel([edit] { return GetFocus() == edit; }));
        SendMessageW(edit, EM_SETSEL, 0, -1);
        PressKey(VK_DELETE);
        TypeKeys(text);
        ASSERT_TRUE(PumpPanel([edit, text] { return WindowText(edit) == text; }));
        SendDlgItemMessageW(g_hSettingsDlg, IDOK, BM_CLICK, 0, 0);
        ASSERT_TRUE(PumpPanel([] { return g_hSettingsDlg == nullptr; }));
    }

    // Chooses "save current calibration" and types the name into its dialog.
    void SaveAs(const wchar_t* name)
    {
        const std::wstring typed = name;
        StepWhileModal([typed] {
            HWND dialog = FindThreadDialog(L"Kowrel");
            if (!dialog || GetFocus() != GetDlgItem(dialog, IDC_CALIBRATION_NAME)) {
                return false;
            }
            TypeKeys(typed);
            PressKey(VK_RETURN);
            return true;
        });
        PostMessageW(g_hPanel, WM_COMMAND, IDM_CALIBRATION_SAVE, 0);
        ASSERT_TRUE(PumpPanel([] { return ModalStepDone() && !FindThreadDialog(L"Kowrel"); }, 8000));
    }

    static std::wstring MenuItemText(HMENU menu, int position)
    {
        wchar_t text[128] = L"";
        GetMenuStringW(menu, static_cast<UINT>(position), text, 128, MF_BYPOSITION);
        return text;
    }
};

} // namespace

TEST_F(CalibrationTest, TheUnitNameShowsAfterTheReferenceInTheCopyTheResultsAndTheTips)
{
    StartSteady();
    RECT before;
    GetWindowRect(g_hPanel, &before);
    EXPECT_FALSE(Visible(IDC_UNIT_NAME_SHOWN));
    EXPECT_EQ(std::wstring::npos, PanelClipboardText(g_hPanel).find(L"\u5358\u4f4d"));

    TypeUnitName(L"mm");
    EXPECT_STREQ(L"mm", g_view.general.unitName);
    ASSERT_TRUE(Visible(IDC_UNIT_NAME_SHOWN));
    EXPECT_EQ(L"mm", ItemText(g_hPanel, IDC_UNIT_NAME_SHOWN));
    // After the reference field and its arrows, on their row, inside the panel.
    const RECT unit = ClientRectOfItem(IDC_UNIT_NAME_SHOWN);
    const RECT spin = ClientRectOfItem(IDC_REFERENCE_SPIN);
    const RECT field = ClientRectOfItem(IDC_REFERENCE);
    EXPECT_GE(unit.left, spin.right);
    EXPECT_EQ(field.top, unit.top);
    RECT client;
    GetClientRect(g_hPanel, &client);
    EXPECT_LE(unit.right, client.right);

    // The copy has one more line; the figures are unchanged.
    const std::wstring copy = PanelClipboardText(g_hPanel);
    EXPECT_NE(std::wstring::npos, copy.find(L"\u57fa\u6e96\t100\r\n\u5358\u4f4d\tmm\r\nA\t100, 150\r\n")) << testing::PrintToString(copy);
    EXPECT_EQ(L"135.00", Field(0));
    // A record carries it; the tip of AB gives its uncertainty in it.
    PostMessageW(g_hPanel, WM_COMMAND, IDM_RECORD, 0);
    ASSERT_TRUE(PumpPanel([] { return g_results.size() == 1; }));
    EXPECT_EQ(L"mm", g_results[0].unitName);
    // AB is 135 pixels with the reference markers 100 pixels apart: at most 137.01 pixels over a
    // reference of 98, 139.81 mm.
    EXPECT_NE(std::wstring::npos, ValueTipText(0).find(L"\n\u00b1 4.81 mm")) << testing::PrintToString(ValueTipText(0));
    EXPECT_NE(std::wstring::npos, ValueTipText(6).find(L" mm\u00b2"));

    // Kept across a restart.
    Restart();
    EXPECT_EQ("mm", IniValue("Kowrel", "UnitName"));
    EXPECT_STREQ(L"mm", g_view.general.unitName);
    EXPECT_TRUE(Visible(IDC_UNIT_NAME_SHOWN));
    // Emptied again: the panel is as wide as at first.
    TypeUnitName(L"");
    EXPECT_FALSE(Visible(IDC_UNIT_NAME_SHOWN));
    RECT after;
    GetWindowRect(g_hPanel, &after);
    EXPECT_EQ(before.right - before.left, after.right - after.left);
    EXPECT_EQ(std::wstring::npos, PanelClipboardText(g_hPanel).find(L"\u5358\u4f4d"));
}

TEST_F(CalibrationTest, SavedChosenRenamedDeletedAndKeptAcrossARestart)
{
    StartSteady();
    SaveAs(L"x40");
    ASSERT_EQ(1u, g_calibrations.size());
    EXPECT_STREQ(L"x40", g_calibrations[0].name);
    EXPECT_EQ("x40", IniValue("Calibrations", "Name1"));
    EXPECT_EQ("0", IniValue("Calibrations", "Mode1"));
    EXPECT_EQ("100,100,200,100", IniValue("Calibrations", "Markers1"));
    EXPECT_EQ("100", IniValue("Calibrations", "Value1"));
    HMENU menu = CalibrationMenu(g_hPanel);
    ASSERT_TRUE(menu);
    ASSERT_EQ(4, GetMenuItemCount(menu));
    EXPECT_EQ(L"x40", MenuItemText(menu, 3));
    EXPECT_TRUE(GetMenuState(menu, 3, MF_BYPOSITION) & MF_CHECKED);

    // A second one: the reference typed as 250 pixels measuring 1000 mm.
    g_view.general.modelRadio = 1;
    g_view.general.unit = 250;
    wcscpy_s(g_view.general.unitName, kUnitNameCapacity, L"mm");
    SetDlgItemTextW(g_hPanel, IDC_REFERENCE, L"1000");
    ASSERT_TRUE(PumpPanel([] { return g_view.scale == 1000u && Field(0) == L"540.00"; })) << Field(0);
    SaveAs(L"plan & drawing");
    ASSERT_EQ(2u, g_calibrations.size());
    EXPECT_EQ("250", IniValue("Calibrations", "Pixels2"));
    EXPECT_EQ("mm", IniValue("Calibrations", "Unit2"));
    EXPECT_EQ(L"plan && drawing", MenuItemText(menu, 4));

    // Chosen from the menu with the keys: Alt, 設定(&F), 校正(&I), then Up wraps to the last item.
    SetDlgItemTextW(g_hPanel, IDC_REFERENCE, L"7");
    ASSERT_TRUE(PumpPanel([] { return g_view.scale == 7u; }));
    SetTimer(nullptr, 0, 4000, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        EndMenu();
    });
    SetForegroundWindow(g_hPanel);
    ASSERT_TRUE(PumpPanel([] { return GetForegroundWindow() == g_hPanel; }));
    PressKey(VK_MENU);
    PressKey('F');
    PressKey('I');
    PressKey(VK_UP);
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpPanel([] { return g_view.scale == 1000u; }));
    EXPECT_EQ(L"540.00", Field(0));
    EXPECT_EQ(L"1000", ItemText(g_hPanel, IDC_REFERENCE));
    // The first one by its command: the markers' reference, no unit.
    SendMessageW(g_hPanel, WM_COMMAND, IDM_CALIBRATION_FIRST, 0);
    EXPECT_EQ(0u, g_view.general.modelRadio);
    EXPECT_EQ(100u, g_view.scale);
    EXPECT_STREQ(L"", g_view.general.unitName);
    EXPECT_EQ(L"135.00", Field(0));
    EXPECT_TRUE(IsWindowVisible(g_view.model[0].hwnd));
    // A record names the calibration in use.
    PostMessageW(g_hPanel, WM_COMMAND, IDM_RECORD, 0);
    ASSERT_TRUE(PumpPanel([] { return g_results.size() == 1; }));
    EXPECT_EQ(L"x40", g_results[0].calibration);

    // The manage dialog: rename the second, refuse a name taken, delete the first.
    bool renamed = false;
    bool refused = false;
    StepWhileModal([&] {
        HWND dialog = FindThreadDialog(L"Kowrel");
        if (!dialog) {
            return false;
        }
        HWND list = GetDlgItem(dialog, IDC_CALIBRATION_LIST);
        if (SendMessageW(list, LB_GETCOUNT, 0, 0) != 2) {
            return false;
        }
        SendMessageW(list, LB_SETCURSEL, 1, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_CALIBRATION_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        SetDlgItemTextW(dialog, IDC_CALIBRATION_NEW_NAME, L"x40");
        SendDlgItemMessageW(dialog, IDC_CALIBRATION_RENAME, BM_CLICK, 0, 0);
        refused = wcscmp(g_calibrations[1].name, L"plan & drawing") == 0;
        SetDlgItemTextW(dialog, IDC_CALIBRATION_NEW_NAME, L"plan 1:250");
        SendDlgItemMessageW(dialog, IDC_CALIBRATION_RENAME, BM_CLICK, 0, 0);
        renamed = wcscmp(g_calibrations[1].name, L"plan 1:250") == 0;
        SendMessageW(list, LB_SETCURSEL, 0, 0);
        SendDlgItemMessageW(dialog, IDC_CALIBRATION_DELETE, BM_CLICK, 0, 0);
        SendDlgItemMessageW(dialog, IDCANCEL, BM_CLICK, 0, 0);
        return true;
    });
    PostMessageW(g_hPanel, WM_COMMAND, IDM_CALIBRATION_MANAGE, 0);
    ASSERT_TRUE(PumpPanel([] { return ModalStepDone() && !FindThreadDialog(L"Kowrel"); }, 8000));
    EXPECT_TRUE(refused);
    EXPECT_TRUE(renamed);
    ASSERT_EQ(1u, g_calibrations.size());
    EXPECT_STREQ(L"plan 1:250", g_calibrations[0].name);
    // Each keeps its number: the deleted one's keys are gone, the renamed one stays where it was.
    EXPECT_EQ("", IniValue("Calibrations", "Name1"));
    EXPECT_EQ("", IniValue("Calibrations", "Mode1"));
    EXPECT_EQ("plan 1:250", IniValue("Calibrations", "Name2"));
    EXPECT_EQ(4, GetMenuItemCount(menu));

    Restart();
    ASSERT_EQ(1u, g_calibrations.size());
    EXPECT_STREQ(L"plan 1:250", g_calibrations[0].name);
    EXPECT_EQ(250u, g_calibrations[0].pixels);
    menu = CalibrationMenu(g_hPanel);
    ASSERT_EQ(4, GetMenuItemCount(menu));
    EXPECT_EQ(L"plan 1:250", MenuItemText(menu, 3));
    // The markers' reference of the start is not that calibration.
    EXPECT_FALSE(GetMenuState(menu, 3, MF_BYPOSITION) & MF_CHECKED);
}

TEST_F(CalibrationTest, ASettingsFileWithBrokenEntriesStartsCleanly)
{
    // Each entry Kowrel does not take, as its lines stand in the file.
    const std::string kept[] = {
        "Name2=bad mode\r\nMode2=7\r\nPixels2=200\r\nValue2=5\r\n",
        "Name3=two coordinates\r\nMode3=0\r\nMarkers3=1,2\r\nValue3=5\r\n",
        "Mode4=1\r\nPixels4=100\r\nValue4=1\r\n",
        "Name6=" + std::string(70, 'n') + "\r\nMode6=1\r\nPixels6=100\r\nValue6=1\r\n",
        "Name7=no value\r\nMode7=1\r\nPixels7=100\r\n",
        "Name8=good one\r\nMode8=1\r\nPixels8=300\r\nValue8=9\r\n",
        "Name10=negative\r\nMode10=1\r\nPixels10=100\r\nValue10=-4\r\n",
        "Name11=zero\r\nMode11=1\r\nPixels11=100\r\nValue11=0\r\n",
        "Name12=not a number\r\nMode12=1\r\nPixels12=100\r\nValue12=NaN\r\n",
        "Name13=huge\r\nMode13=1\r\nPixels13=100\r\nValue13=99999999999999999999\r\n",
        "Name=no number\r\nNameX9=letters\r\n",
    };
    std::string ini = "[Kowrel]\r\nUnitName=\"\xB5m\"\r\n[Calibrations]\r\nName1=good one\r\nMode1=1\r\nPixels1=200\r\nValue1=5\r\n";
    for (const std::string& entry : kept) {
        ini += entry;
    }
    ini += "Name9=markers\r\nMode9=0\r\nMarkers9=10,10,60,10\r\nValue9=2\r\nUnit9=um\r\n";
    std::string past;    // the entries after the 64th
    for (int i = 100; i < 170; ++i) {
        const std::string entry = "Name" + std::to_string(i) + "=n" + std::to_string(i) + "\r\nMode" + std::to_string(i) +
                                  "=1\r\nPixels" + std::to_string(i) + "=100\r\nValue" + std::to_string(i) + "=1\r\n";
        ini += entry;
        if (i >= 162) {
            past += entry;
        }
    }
    WriteTestIni(ini);
    StartSteady();
    EXPECT_EQ(L"135.00", Field(0));
    ASSERT_EQ(64u, g_calibrations.size());
    EXPECT_STREQ(L"good one", g_calibrations[0].name);
    EXPECT_EQ(200u, g_calibrations[0].pixels);
    EXPECT_STREQ(L"markers", g_calibrations[1].name);
    EXPECT_STREQ(L"n100", g_calibrations[2].name);
    EXPECT_STREQ(L"n161", g_calibrations[63].name);
    EXPECT_STREQ(L"\u00b5m", g_view.general.unitName);
    EXPECT_EQ(8, g_calibrationSkips.count[kSkipPastLimit]);
    EXPECT_EQ(2, g_calibrationSkips.count[kSkipName]);
    EXPECT_EQ(1, g_calibrationSkips.count[kSkipDuplicate]);
    EXPECT_EQ(7, g_calibrationSkips.count[kSkipValue]);
    HMENU menu = CalibrationMenu(g_hPanel);
    EXPECT_EQ(64 + 3, GetMenuItemCount(menu));
    // Choosing the last one works like any other.
    SendMessageW(g_hPanel, WM_COMMAND, IDM_CALIBRATION_FIRST + 63, 0);
    EXPECT_EQ(1u, g_view.general.modelRadio);
    EXPECT_EQ(L"1.35", Field(0));    // 135 pixels, 100 pixels measuring 1

    // What the file keeps after saves of every kind: a Snap switch, then a calibration deleted,
    // one renamed and one saved anew. Each is saved at once or within the delay.
    auto expectKept = [&](const char* after) {
        SCOPED_TRACE(after);
        const std::string text = ReadTestIni();
        for (const std::string& entry : kept) {
            EXPECT_NE(std::string::npos, text.find(entry)) << entry.substr(0, 40);
        }
        EXPECT_NE(std::string::npos, text.find(past)) << "the entries past the 64th";
    };
    PostMessageW(g_hPanel, WM_COMMAND, IDM_SNAP, 0);
    ASSERT_TRUE(PumpPanel([] { return IniValue("Kowrel", "Snap") == "1"; }, kSaveDelayMs + 3000));
    expectKept("a Snap switch");
    // The manage dialog says what was left out, and why.
    std::wstring note;
    StepWhileModal([&] {
        HWND dialog = FindThreadDialog(L"Kowrel");
        if (!dialog || !GetDlgItem(dialog, IDC_CALIBRATION_LIST)) {
            return false;
        }
        note = ItemText(dialog, IDC_CALIBRATION_SKIPPED);
        HWND list = GetDlgItem(dialog, IDC_CALIBRATION_LIST);
        SendMessageW(list, LB_SETCURSEL, 0, 0);
        SendDlgItemMessageW(dialog, IDC_CALIBRATION_DELETE, BM_CLICK, 0, 0);
        SendMessageW(list, LB_SETCURSEL, 0, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_CALIBRATION_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        SetDlgItemTextW(dialog, IDC_CALIBRATION_NEW_NAME, L"markers, renamed");
        SendDlgItemMessageW(dialog, IDC_CALIBRATION_RENAME, BM_CLICK, 0, 0);
        SendDlgItemMessageW(dialog, IDCANCEL, BM_CLICK, 0, 0);
        return true;
    });
    PostMessageW(g_hPanel, WM_COMMAND, IDM_CALIBRATION_MANAGE, 0);
    ASSERT_TRUE(PumpPanel([] { return ModalStepDone() && !FindThreadDialog(L"Kowrel"); }, 8000));
    EXPECT_EQ(L"設定ファイルに残したまま使っていない項目: 64 個を超えた 8 件、"
              L"名前がないか 63 文字を超える 2 件、名前が前の項目と同じ 1 件、値がないか範囲外の 7 件。",
              note);
    ASSERT_EQ(63u, g_calibrations.size());
    EXPECT_EQ("", IniValue("Calibrations", "Name1")) << "the deleted one's keys are gone";
    EXPECT_EQ("", IniValue("Calibrations", "Value1"));
    EXPECT_EQ("markers, renamed", IniValue("Calibrations", "Name9")) << "renamed under its own number";
    expectKept("a delete and a rename");
    SaveAs(L"new one");
    ASSERT_EQ(64u, g_calibrations.size());
    EXPECT_EQ("new one", IniValue("Calibrations", "Name170")) << "after every number in use";
    EXPECT_EQ("n161", IniValue("Calibrations", "Name161"));
    expectKept("a calibration saved");
    EndPanel();
    expectKept("the exit");

    // The next start takes the first 64 usable entries by number: entry 8 is no duplicate any more
    // and comes back; the new one is past the 64th now, and kept like the others.
    ResetView();
    g_calibrations.clear();
    StartSteady();
    ASSERT_EQ(64u, g_calibrations.size());
    EXPECT_STREQ(L"good one", g_calibrations[0].name);
    EXPECT_EQ(300u, g_calibrations[0].pixels);
    EXPECT_STREQ(L"markers, renamed", g_calibrations[1].name);
    EXPECT_STREQ(L"n161", g_calibrations[63].name);
    EXPECT_EQ(9, g_calibrationSkips.count[kSkipPastLimit]);
    EXPECT_EQ(0, g_calibrationSkips.count[kSkipDuplicate]);
    EXPECT_EQ("new one", IniValue("Calibrations", "Name170"));
}

// The manage dialog with every entry used has no note, and ends above it.
TEST_F(CalibrationTest, TheManageDialogWithoutSkippedEntriesHasNoNote)
{
    WriteTestIni("[Calibrations]\r\nName1=a\r\nMode1=1\r\nPixels1=100\r\nValue1=5\r\n");
    StartSteady();
    std::wstring note = L"<none>";
    bool noteShown = true;
    int gap = -1;
    StepWhileModal([&] {
        HWND dialog = FindThreadDialog(L"Kowrel");
        if (!dialog || !GetDlgItem(dialog, IDC_CALIBRATION_LIST)) {
            return false;
        }
        note = ItemText(dialog, IDC_CALIBRATION_SKIPPED);
        noteShown = IsWindowVisible(GetDlgItem(dialog, IDC_CALIBRATION_SKIPPED)) != FALSE;
        RECT client;
        RECT close;
        GetClientRect(dialog, &client);
        GetWindowRect(GetDlgItem(dialog, IDCANCEL), &close);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&close), 2);
        gap = client.bottom - close.bottom;
        SendDlgItemMessageW(dialog, IDCANCEL, BM_CLICK, 0, 0);
        return true;
    });
    PostMessageW(g_hPanel, WM_COMMAND, IDM_CALIBRATION_MANAGE, 0);
    ASSERT_TRUE(PumpPanel([] { return ModalStepDone() && !FindThreadDialog(L"Kowrel"); }, 8000));
    EXPECT_EQ(L"", note);
    EXPECT_FALSE(noteShown);
    EXPECT_GT(gap, 0);
    EXPECT_LT(gap, 20) << "the dialog ends a margin below the Close button";
}

namespace {

struct TipLanguage {
    const char* name;
    LANGID language;
    const wchar_t* first;
};

class ValueTipTest : public CalibrationTest, public testing::WithParamInterface<TipLanguage> {
protected:
    void SetUp() override
    {
        SetLanguage(GetParam().language);
        CalibrationTest::SetUp();
    }
    void TearDown() override
    {
        CalibrationTest::TearDown();
        SetLanguage(kLanguageJapanese);
    }
};

} // namespace

TEST_P(ValueTipTest, TheCursorOnAValueShowsWhatItIsAndHowSure)
{
    WriteTestIni("[Kowrel]\r\nUnitName=mm\r\n");
    StartSteady();
    SetForegroundWindow(g_hPanel);
    ASSERT_TRUE(PumpPanel([] { return GetForegroundWindow() == g_hPanel; }));
    HWND tip = ValueTipWindow();
    ASSERT_TRUE(tip);
    const RECT field = ClientRectOfItem(IDC_VALUE_FIRST);
    POINT p = {(field.left + field.right) / 2, (field.top + field.bottom) / 2};
    ClientToScreen(g_hPanel, &p);
    MoveCursor(p.x - 3, p.y);
    PumpPanel([&] { return MouseSeenAt(p.x - 3, p.y); }, 1000);
    MoveCursor(p.x, p.y);
    ASSERT_TRUE(PumpPanel([tip] { return IsWindowVisible(tip) != FALSE; }, 6000));
    const std::wstring text = WindowText(tip);
    EXPECT_EQ(0u, text.find(GetParam().first)) << testing::PrintToString(text);
    // 135 pixels, the reference markers 100 pixels apart: at most 137.01 pixels over 98.
    EXPECT_NE(std::wstring::npos, text.find(L"\n\u00b1 4.81 mm")) << testing::PrintToString(text);
    // The panel's own texts stay without it.
    EXPECT_EQ(L"135.00", Field(0));
    MoveCursor(0, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, ValueTipTest,
                         testing::Values(TipLanguage{"Japanese", kLanguageJapanese, L"AB\uff1a\u8fba AB"},
                                         TipLanguage{"English", kLanguageEnglish, L"AB: length of side AB in reference units"}),
                         [](const testing::TestParamInfo<TipLanguage>& info) { return std::string(info.param.name); });
