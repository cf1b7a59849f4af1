// Recording measurements and the results window, driven with real input: Ctrl+M on the panel and
// on a clicked marker, the menu item, a note typed in place and kept after a restart, copy and
// save as CSV read back, a row double-clicked or entered to bring its markers back, delete and
// clear, a damaged file and a file that cannot be written.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "app/clipboard_copy.h"
#include "screen/clipboard.h"
#include "results/results_store.h"
#include "results/results_window.h"
#include "core/csv.h"
#include "core/dpi_scale.h"
#include "core/marker_record.h"
#include "core/results_file.h"
#include "core/view.h"
#include "marker/monitor_dpi.h"
#include "res/language.h"
#include "screen/monitor_list.h"
#include "res/resource.h"
#include "settings/results_profile.h"
#include "settings/safe_file.h"
#include "support/file_holder.h"
#include "support/panel_fixture.h"
#include "support/picture_check.h"
#include "support/results_driver.h"
#include "options/text_fit.h"
#include "screen/pixel_bitmap.h"

namespace {

// List columns as the window inserts them: the note first, then number, time and the rest.
const int kListNote = 0;
const int kListNumber = 1;
const int kListFirstFigure = 3;

std::wstring ClipboardText()
{
    std::wstring text = L"<none>";
    if (!PumpPanel([] { return OpenClipboard(nullptr) != FALSE; }, 2000)) {
        return L"<not opened>";
    }
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data) {
        const wchar_t* chars = static_cast<const wchar_t*>(GlobalLock(data));
        if (chars) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void PressWithControl(WORD vk)
{
    Key(VK_CONTROL, true);
    PressKey(vk);
    Key(VK_CONTROL, false);
}

std::vector<std::wstring> PanelFigures()
{
    std::vector<std::wstring> out;
    for (int i = 0; i < 9; ++i) {
        out.push_back(Field(i));
    }
    return out;
}

std::vector<std::wstring> RowFigures(const CResultRow& row)
{
    return std::vector<std::wstring>(row.figure, row.figure + 9);
}

bool FailingWriter(const wchar_t*, const void*, size_t)
{
    SetLastError(ERROR_WRITE_FAULT);
    return false;
}

class ResultsTest : public CPanelTest {
protected:
    void SetUp() override
    {
        CPanelTest::SetUp();
        DeleteTestResults();
        g_resultsWriter = WriteFileReplacing;
    }
    void TearDown() override
    {
        // The panel's exit writes the rows: nothing is to stand in its way.
        g_resultsWriter = WriteFileReplacing;
        SetSafeFileFault(nullptr);
        // Any question or file dialog left open is closed with the panel.
        for (HWND box; (box = FindThreadDialog(L"")) != nullptr;) {
            EndDialog(box, IDCANCEL);
            PumpPanel([box] { return !IsWindow(box); });
        }
        CPanelTest::TearDown();
        g_resultsWriter = WriteFileReplacing;
        DeleteTestResults();
        ForgetResults();
    }

    void StartSteady()
    {
        Start();
        ASSERT_TRUE(FinishBlinking());
    }

    void ActivatePanel()
    {
        SetForegroundWindow(g_hPanel);
        ASSERT_TRUE(PumpPanel([] { return GetForegroundWindow() == g_hPanel; }));
    }

    void ActivateResults()
    {
        ASSERT_TRUE(g_hResults);
        SetForegroundWindow(g_hResults);
        ASSERT_TRUE(PumpPanel([] { return GetForegroundWindow() == g_hResults; }));
    }

    // Ctrl+M on the active panel, and the row it adds.
    void RecordWithKeys(size_t expectedCount)
    {
        ActivatePanel();
        PressWithControl('M');
        ASSERT_TRUE(PumpPanel([&] { return g_results.size() == expectedCount; })) << g_results.size();
    }

    // Moves A right by the given number of pixels with the arrow keys on the clicked marker.
    void NudgeA(int pixels)
    {
        ClickMarker(g_view.vertex[0]);
        const int target = g_view.vertex[0].pointX + pixels;
        for (int i = 0; i < pixels; ++i) {
            PressKey(VK_RIGHT);
        }
        ASSERT_TRUE(PumpPanel([&] { return g_view.vertex[0].pointX == target; }));
        PumpPanelPending();
    }

    void SelectOnly(int row)
    {
        ClickAt(ResultsCellPoint(row, kListNumber));
        ASSERT_TRUE(PumpPanel([&] {
            const std::vector<int> s = SelectedResultRows();
            return s.size() == 1 && s[0] == row && GetAsyncKeyState(VK_LBUTTON) >= 0;
        }));
    }

    std::string FileBytes() { return ReadFileText(TestResultsPath()); }

    // Waits until the file holds what the rows give.
    bool FileShowsTheRows()
    {
        return PumpPanel([&] { return FileBytes() == ResultsCsvBytes(g_results); }, 3000);
    }
};

struct RecordWay {
    const char* name;
    void (*act)(ResultsTest*);
};

class RecordWaysTest : public ResultsTest, public testing::WithParamInterface<RecordWay> {
public:
    void ClickA() { ClickMarker(g_view.vertex[0]); }
};

} // namespace

TEST_P(RecordWaysTest, AddsARowWithTheShownFiguresAndLeavesThePanelAsItWas)
{
    StartSteady();
    // Another triangle than the default one, with the rows the panel hides too.
    NudgeA(7);
    // A click on the panel takes the keys back from the marker.
    const RECT label = ClientRectOfItem(IDC_LABEL_FIRST);
    POINT onPanel = {(label.left + label.right) / 2, (label.top + label.bottom) / 2};
    ClientToScreen(g_hPanel, &onPanel);
    ClickAt(onPanel);
    ASSERT_TRUE(PumpPanel([] { return !MarkerHasTheKeys(g_view.vertex[0].hwnd) && GetAsyncKeyState(VK_LBUTTON) >= 0; }));
    ActivatePanel();
    const std::vector<std::wstring> before = PanelFigures();
    const int ax = g_view.vertex[0].pointX;
    RECT panelBefore;
    GetWindowRect(g_hPanel, &panelBefore);
    ASSERT_FALSE(g_hResults);

    GetParam().act(this);
    ASSERT_TRUE(PumpPanel([] { return g_results.size() == 1; }));
    const CResultRow& row = g_results[0];
    EXPECT_EQ(before, RowFigures(row));
    EXPECT_EQ(1, row.number);
    EXPECT_EQ(ax, row.vertex[0].x);
    EXPECT_EQ(L"128.00", row.figure[0]);
    // The panel and the markers are as they were.
    EXPECT_EQ(before, PanelFigures());
    EXPECT_EQ(ax, g_view.vertex[0].pointX);
    RECT panelAfter;
    GetWindowRect(g_hPanel, &panelAfter);
    EXPECT_TRUE(EqualRect(&panelBefore, &panelAfter));
    // The first record opens the results window, which shows the row as the panel did.
    ASSERT_TRUE(PumpPanel([] { return g_hResults && IsWindowVisible(g_hResults); }));
    EXPECT_EQ(1, ResultsItemCount());
    EXPECT_EQ(L"1", ResultsCellText(0, kListNumber));
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(before[static_cast<size_t>(i)], ResultsCellText(0, kListFirstFigure + 2 * i)) << i;
    }
    // And the file has it a moment later.
    EXPECT_TRUE(FileShowsTheRows());
}

INSTANTIATE_TEST_SUITE_P(Ways, RecordWaysTest, testing::Values(
    RecordWay{"CtrlMOnThePanel", [](ResultsTest*) { PressWithControl('M'); }},
    RecordWay{"CtrlMOnAClickedMarker", [](ResultsTest* t) {
        static_cast<RecordWaysTest*>(t)->ClickA();
        ASSERT_TRUE(MarkerHasTheKeys(g_view.vertex[0].hwnd));
        PressWithControl('M');
    }},
    RecordWay{"MenuItem", [](ResultsTest*) {
        // Alt, then 設定(&F), 記録(&M); a timer ends the menu should it stay open.
        SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            EndMenu();
        });
        PressKey(VK_MENU);
        PressKey('F');
        PressKey('M');
    }}),
    [](const testing::TestParamInfo<RecordWay>& info) { return std::string(info.param.name); });

namespace {

std::vector<int> SelectedRows()
{
    return SelectedResultRows();
}

// The row lies wholly inside the list's client area, below the header.
bool RowInView(int row)
{
    HWND list = GetDlgItem(g_hResults, IDC_RESULTS_LIST);
    RECT item = {};
    item.left = LVIR_BOUNDS;
    if (!SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item))) {
        return false;
    }
    RECT client;
    GetClientRect(list, &client);
    RECT header = {};
    GetWindowRect(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), &header);
    return item.top >= header.bottom - header.top && item.bottom <= client.bottom;
}

} // namespace

// Ctrl+M pressed again and again records a row each time, from the panel, a clicked marker and
// the results window (its list, a note being typed); each new row is selected and in view, and
// with the window closed the panel's title says how many rows there are for a moment.
TEST_F(ResultsTest, CtrlMRecordsARowEachTimeWhereverTheKeysAre)
{
    StartSteady();
    ActivatePanel();
    PressWithControl('M');
    ASSERT_TRUE(PumpPanel([] { return g_results.size() == 1 && g_hResults && IsWindowVisible(g_hResults); }));
    // The window opened without taking the keys: the second press records too.
    EXPECT_EQ(g_hPanel, GetForegroundWindow()) << (GetForegroundWindow() == g_hResults) << " " << testing::PrintToString(WindowText(GetForegroundWindow()));
    PressWithControl('M');
    ASSERT_TRUE(PumpPanel([] { return g_results.size() == 2; })) << g_results.size();
    ASSERT_TRUE(PumpPanel([] { return SelectedRows() == std::vector<int>{1}; }));
    EXPECT_EQ(2, ResultsItemCount());

    // A clicked marker: it keeps the keys after the record.
    ClickMarker(g_view.vertex[0]);
    ASSERT_TRUE(MarkerHasTheKeys(g_view.vertex[0].hwnd));
    PressWithControl('M');
    ASSERT_TRUE(PumpPanel([] { return g_results.size() == 3; }));
    EXPECT_TRUE(MarkerHasTheKeys(g_view.vertex[0].hwnd));
    const int x = g_view.vertex[0].pointX;
    PressKey(VK_RIGHT);
    EXPECT_TRUE(PumpPanel([&] { return g_view.vertex[0].pointX == x + 1; }));

    // Many rows, the list scrolled to the top: a press in the list brings the new row into view.
    for (int i = 0; i < 40; ++i) {
        RecordMeasurement(g_hPanel);
    }
    ASSERT_TRUE(PumpPanel([] { return ResultsItemCount() == 43; }));
    ActivateResults();
    SendDlgItemMessageW(g_hResults, IDC_RESULTS_LIST, LVM_ENSUREVISIBLE, 0, FALSE);
    SelectOnly(0);
    ASSERT_EQ(GetDlgItem(g_hResults, IDC_RESULTS_LIST), GetFocus());
    ASSERT_FALSE(RowInView(42));
    PressWithControl('M');
    ASSERT_TRUE(PumpPanel([] { return g_results.size() == 44; }));
    EXPECT_TRUE(PumpPanel([] { return SelectedRows() == std::vector<int>{43} && RowInView(43); }))
        << testing::PrintToString(SelectedRows()) << RowInView(43);
    EXPECT_EQ(g_hResults, GetForegroundWindow());

    // While a note is typed: the note goes into its row, and the record follows. (Another row
    // than the one clicked before, which a second click would make a double click.)
    SendDlgItemMessageW(g_hResults, IDC_RESULTS_LIST, LVM_ENSUREVISIBLE, 0, FALSE);
    SelectOnly(1);
    PressKey(VK_F2);
    HWND list = GetDlgItem(g_hResults, IDC_RESULTS_LIST);
    ASSERT_TRUE(PumpPanel([list] { return SendMessageW(list, LVM_GETEDITCONTROL, 0, 0) != 0; }));
    TypeKeys(L"lamp 3");
    PressWithControl('M');
    ASSERT_TRUE(PumpPanel([] { return g_results.size() == 45; }));
    EXPECT_EQ(L"lamp 3", g_results[1].note);
    EXPECT_EQ(L"", g_results[44].note);
    EXPECT_TRUE(FileShowsTheRows());

    // The window closed: the panel's title says so for a moment, then is the name again.
    CloseResults();
    ActivatePanel();
    PressWithControl('M');
    ASSERT_TRUE(PumpPanel([] { return g_results.size() == 46; }));
    wchar_t format[64] = L"";
    LoadLanguageString(IDS_RECORDED_NOTE, format, 64);
    wchar_t note[64];
    swprintf_s(note, 64, format, 46u);
    EXPECT_EQ(note, WindowText(g_hPanel));
    EXPECT_NE(std::wstring::npos, WindowText(g_hPanel).find(L"46"));
    EXPECT_FALSE(g_hResults);
    EXPECT_TRUE(PumpPanel([] { return WindowText(g_hPanel) == L"Kowrel"; }, 4000));
}

// The record's note and a frozen screen both use the panel's caption: each gives it back as the
// other has it, whichever comes first.
TEST_F(ResultsTest, TheRecordNoteAndAFrozenScreenShareThePanelsCaption)
{
    StartSteady();
    RecordWithKeys(1);
    CloseResults();
    wchar_t frozen[64] = L"";
    LoadLanguageString(IDS_FROZEN_TITLE, frozen, 64);
    const auto noteFor = [](unsigned rows) {
        wchar_t format[64] = L"";
        LoadLanguageString(IDS_RECORDED_NOTE, format, 64);
        wchar_t note[64];
        swprintf_s(note, 64, format, rows);
        return std::wstring(note);
    };
    // Frozen, then a record: the note, then the frozen caption again; live again: the name.
    SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);
    ASSERT_EQ(frozen, WindowText(g_hPanel));
    RecordWithKeys(2);
    EXPECT_EQ(noteFor(2), WindowText(g_hPanel));
    EXPECT_TRUE(PumpPanel([&] { return WindowText(g_hPanel) == frozen; }, 4000)) << testing::PrintToString(WindowText(g_hPanel));
    SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);
    EXPECT_EQ(L"Kowrel", WindowText(g_hPanel));
    // A record, then frozen while the note shows: the frozen caption, and the name once live.
    RecordWithKeys(3);
    ASSERT_EQ(noteFor(3), WindowText(g_hPanel));
    SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);
    EXPECT_EQ(frozen, WindowText(g_hPanel));
    PumpPanel([] { return false; }, 1800);    // past the note's time: nothing may change
    EXPECT_EQ(frozen, WindowText(g_hPanel));
    SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);
    EXPECT_EQ(L"Kowrel", WindowText(g_hPanel));
}

TEST_F(ResultsTest, ANoteTypedInPlaceIsKeptAfterARestart)
{
    StartSteady();
    RecordWithKeys(1);
    RecordWithKeys(2);
    ASSERT_TRUE(PumpPanel([] { return g_hResults != nullptr; }));
    ActivateResults();
    SelectOnly(1);
    // F2 edits the note of the focused row; the keys go into the edit box, Enter ends it.
    PressKey(VK_F2);
    HWND list = GetDlgItem(g_hResults, IDC_RESULTS_LIST);
    ASSERT_TRUE(PumpPanel([list] { return SendMessageW(list, LVM_GETEDITCONTROL, 0, 0) != 0; }));
    TypeKeys(L"cell 7");
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpPanel([] { return g_results[1].note == L"cell 7"; })) << testing::PrintToString(g_results[1].note);
    EXPECT_EQ(L"", g_results[0].note);
    EXPECT_EQ(L"cell 7", ResultsCellText(1, kListNote));
    // Enter ended the editing only: the markers stay.
    EXPECT_EQ(100, g_view.vertex[0].pointX);
    ASSERT_TRUE(FileShowsTheRows());

    EndPanel();
    ForgetResults();
    ASSERT_TRUE(g_results.empty());
    StartSteady();
    ASSERT_EQ(2u, g_results.size());
    EXPECT_EQ(L"cell 7", g_results[1].note);
    OpenResults(g_hPanel, true);
    EXPECT_EQ(L"cell 7", ResultsCellText(1, kListNote));
    EXPECT_EQ(L"2", ResultsCellText(1, kListNumber));
    // A new record continues the numbers.
    RecordWithKeys(3);
    EXPECT_EQ(3, g_results[2].number);
}

namespace {

// How the program ends while a note is being typed in the results window.
struct CEndWhileTyping {
    const char* name;
    void (*end)(ResultsTest*);
};

class NoteAtTheEndTest : public ResultsTest, public testing::WithParamInterface<CEndWhileTyping> {
public:
    void ClickPanelLabel()
    {
        const RECT label = ClientRectOfItem(IDC_LABEL_FIRST);
        POINT onPanel = {(label.left + label.right) / 2, (label.top + label.bottom) / 2};
        ClientToScreen(g_hPanel, &onPanel);
        ClickAt(onPanel);
        ASSERT_TRUE(PumpPanel([] { return GetForegroundWindow() == g_hPanel && GetAsyncKeyState(VK_LBUTTON) >= 0; }));
    }
    void ClickA() { ClickMarker(g_view.vertex[0]); }
};

} // namespace

// Enter and Esc end the program, wherever the keys are; a note typed and not yet ended with
// Enter is one of the rows kept, whatever ends the program.
TEST_P(NoteAtTheEndTest, TheNoteBeingTypedIsKept)
{
    StartSteady();
    RecordWithKeys(1);
    RecordWithKeys(2);
    ActivateResults();
    SelectOnly(0);
    PressKey(VK_F2);
    HWND list = GetDlgItem(g_hResults, IDC_RESULTS_LIST);
    ASSERT_TRUE(PumpPanel([list] { return SendMessageW(list, LVM_GETEDITCONTROL, 0, 0) != 0; }));
    TypeKeys(L"kept 12");
    ASSERT_TRUE(PumpPanel([list] {
        return WindowText(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETEDITCONTROL, 0, 0))) == L"kept 12";
    }));
    GetParam().end(this);
    ASSERT_TRUE(PumpPanel([] { return QuitSeen() || !g_hPanel || !IsWindow(g_hPanel); }, 4000));
    EXPECT_TRUE(FileShowsTheRows());
    ForgetResults();
    ResetView();
    StartSteady();
    ASSERT_EQ(2u, g_results.size());
    EXPECT_EQ(L"kept 12", g_results[0].note);
    EXPECT_EQ(L"", g_results[1].note);
}

INSTANTIATE_TEST_SUITE_P(Ways, NoteAtTheEndTest, testing::Values(
    CEndWhileTyping{"EnterOnThePanel", [](ResultsTest* t) {
        static_cast<NoteAtTheEndTest*>(t)->ClickPanelLabel();
        PressKey(VK_RETURN);
    }},
    CEndWhileTyping{"EscOnAClickedMarker", [](ResultsTest* t) {
        static_cast<NoteAtTheEndTest*>(t)->ClickA();
        ASSERT_TRUE(MarkerHasTheKeys(g_view.vertex[0].hwnd));
        PressKey(VK_ESCAPE);
    }},
    CEndWhileTyping{"ExitCommand", [](ResultsTest*) {
        PostMessageW(g_hPanel, WM_COMMAND, IDM_EXIT, 0);
    }},
    CEndWhileTyping{"EndOfTheSession", [](ResultsTest*) {
        SendMessageW(g_hPanel, WM_QUERYENDSESSION, 0, 0);
        SendMessageW(g_hPanel, WM_ENDSESSION, TRUE, 0);
        EndPanel();
    }}),
    [](const testing::TestParamInfo<CEndWhileTyping>& info) { return std::string(info.param.name); });

TEST_F(ResultsTest, CopyGivesTheSelectedRowsOrAllAsTabSeparatedText)
{
    StartSteady();
    RecordWithKeys(1);
    NudgeA(3);
    RecordWithKeys(2);
    g_results[0].note = L"first, \"quoted\"";
    ASSERT_TRUE(PutTextOnClipboard(nullptr, L"before"));
    // The button with nothing selected: every row. A record selects its own row; a click on
    // the list below the rows selects none.
    ActivateResults();
    EXPECT_EQ(std::vector<int>{1}, SelectedResultRows());
    HWND list = GetDlgItem(g_hResults, IDC_RESULTS_LIST);
    RECT listClient;
    GetClientRect(list, &listClient);
    POINT below = {listClient.right / 2, listClient.bottom - 4};
    ClientToScreen(list, &below);
    ClickAt(below);
    ASSERT_TRUE(PumpPanel([] { return SelectedResultRows().empty() && GetAsyncKeyState(VK_LBUTTON) >= 0; }));
    const POINT copy = [] {
        RECT r;
        GetWindowRect(GetDlgItem(g_hResults, IDC_RESULTS_COPY), &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }();
    ClickAt(copy);
    ASSERT_TRUE(PumpPanel([] { return ClipboardText() != L"before"; }));
    const std::wstring all = ClipboardText();
    EXPECT_EQ(ResultsTabText(g_results), all);
    EXPECT_EQ(3u, ParseDelimited(all, L'\t').size());
    EXPECT_EQ(0u, all.find(L"No.\tTime\tNote\tAB\t\u00b1 AB\t"));

    // Ctrl+C in the list with the second row selected: the header and that row.
    ASSERT_TRUE(PutTextOnClipboard(nullptr, L"before"));
    SelectOnly(1);
    PressWithControl('C');
    ASSERT_TRUE(PumpPanel([] { return ClipboardText() != L"before"; }));
    const std::wstring one = ClipboardText();
    EXPECT_EQ(ResultsTabText({g_results[1]}), one);
    const std::vector<CRecord> records = ParseDelimited(one, L'\t');
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(L"2", records[1][0]);
    EXPECT_EQ(L"132.00", records[1][3]);
    // Ctrl+A selects every row, and Ctrl+C copies them.
    ASSERT_TRUE(PutTextOnClipboard(nullptr, L"before"));
    PressWithControl('A');
    ASSERT_TRUE(PumpPanel([] { return SelectedResultRows() == std::vector<int>{0, 1}; }));
    PressWithControl('C');
    ASSERT_TRUE(PumpPanel([] { return ClipboardText() != L"before"; }));
    EXPECT_EQ(all, ClipboardText());
    // The panel's Ctrl+C keeps its own meaning.
    ActivatePanel();
    PressWithControl('C');
    ASSERT_TRUE(PumpPanel([] { return ClipboardText().find(L"AB\t132.00\r\n") == 0; }));
}

TEST_F(ResultsTest, SaveAsCsvWritesTheFileChosenInTheDialog)
{
    StartSteady();
    RecordWithKeys(1);
    g_results[0].note = L"\u7d30\u80de, 40\u00d7";
    const std::wstring target = TestResultsPath() + L".export.csv";
    DeleteFileW(target.c_str());
    ActivateResults();
    // The dialog runs its own loop: a timer inside it fills in the name and presses Save.
    bool sawDialog = false;
    StepWhileModal([&] {
        HWND dialog = FindThreadDialog(L"CSV");
        if (!dialog) {
            return false;
        }
        sawDialog = true;
        // The file name box: a combo box (1148) or an edit (1152).
        HWND name = GetDlgItem(dialog, 1148);
        if (!name) {
            name = GetDlgItem(dialog, 1152);
        }
        SetWindowTextW(name, target.c_str());
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        return true;
    });
    PostMessageW(g_hResults, WM_COMMAND, IDC_RESULTS_SAVE, 0);
    ASSERT_TRUE(PumpPanel([&] { return ModalStepDone() && ReadFileText(target) != "<none>"; }, 10000));
    EXPECT_TRUE(sawDialog);
    const std::string bytes = ReadFileText(target);
    EXPECT_EQ(ResultsCsvBytes(g_results), bytes);
    EXPECT_EQ(0u, bytes.find("\xEF\xBB\xBFNo.,Time,Note,"));
    EXPECT_NE(std::string::npos, bytes.find(",\"\xE7\xB4\xB0\xE8\x83\x9E, 40\xC3\x97\","));
    DeleteFileW(target.c_str());
}

TEST_F(ResultsTest, ADoubleClickOrEnterOnARowBringsItsMarkersBack)
{
    StartSteady();
    RecordWithKeys(1);
    const std::vector<std::wstring> first = PanelFigures();
    NudgeA(20);
    RecordWithKeys(2);
    const std::vector<std::wstring> second = PanelFigures();
    NudgeA(9);
    // The reference markers are on the screen: one of them moves too.
    CTen& model = g_view.model[1];
    // Put 4 pixels to the right, as a drag would leave it.
    model.pointX += 4;
    SetWindowPos(model.hwnd, nullptr, model.pointX - model.tipX, model.pointY - model.tipY, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(g_hPanel, WM_APP_UPDATE, 0, 0);
    ASSERT_NE(first, PanelFigures());

    ActivateResults();
    ClickAt(ResultsCellPoint(0, kListNumber), true);
    ASSERT_TRUE(PumpPanel([] { return g_view.vertex[0].pointX == 100; }));
    EXPECT_TRUE(PumpPanel([&] { return PanelFigures() == first; })) << testing::PrintToString(PanelFigures());
    EXPECT_EQ(200, model.pointX);
    RECT m;
    GetWindowRect(model.hwnd, &m);
    EXPECT_EQ(200, m.left + model.tipX);
    // The marker window went along.
    RECT r;
    GetWindowRect(g_view.vertex[0].hwnd, &r);
    EXPECT_EQ(100, r.left + g_view.vertex[0].tipX);

    // Down to the second row, Enter.
    ActivateResults();
    PressKey(VK_DOWN);
    ASSERT_TRUE(PumpPanel([] {
        return SendDlgItemMessageW(g_hResults, IDC_RESULTS_LIST, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                   LVNI_FOCUSED) == 1;
    }));
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpPanel([] { return g_view.vertex[0].pointX == 120; }));
    EXPECT_TRUE(PumpPanel([&] { return PanelFigures() == second; }));
    EXPECT_EQ(RowFigures(g_results[1]), PanelFigures());
}

TEST_F(ResultsTest, DeleteRemovesTheSelectedRowsAndClearAllAfterTheQuestion)
{
    StartSteady();
    for (size_t n = 1; n <= 3; ++n) {
        RecordWithKeys(n);
    }
    ActivateResults();
    SelectOnly(1);
    PressKey(VK_DELETE);
    ASSERT_TRUE(PumpPanel([] { return g_results.size() == 2; }));
    EXPECT_EQ(1, g_results[0].number);
    EXPECT_EQ(3, g_results[1].number);
    EXPECT_EQ(2, ResultsItemCount());
    EXPECT_EQ(L"3", ResultsCellText(1, kListNumber));
    ASSERT_TRUE(FileShowsTheRows());

    // Clear asks first; "No" keeps every row.
    wchar_t question[256] = L"";
    LoadLanguageString(IDS_CLEAR_QUESTION, question, 256);
    const auto answer = [&](int button) {
        bool shown = false;
        StepWhileModal([&] {
            HWND box = FindThreadDialog(g_productName);
            if (!box) {
                return false;
            }
            // The question box shows the question.
            for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                shown = shown || WindowText(child) == question;
            }
            PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
            return true;
        });
        PostMessageW(g_hResults, WM_COMMAND, IDC_RESULTS_CLEAR, 0);
        ASSERT_TRUE(PumpPanel([&] { return ModalStepDone() && !FindThreadDialog(g_productName); }));
        PumpPanelPending();
        EXPECT_TRUE(shown);
    };
    answer(IDNO);
    EXPECT_EQ(2u, g_results.size());
    answer(IDYES);
    EXPECT_TRUE(g_results.empty());
    EXPECT_EQ(0, ResultsItemCount());
    ASSERT_TRUE(FileShowsTheRows());
    EXPECT_EQ(std::string::npos, FileBytes().find("\r\n1,"));
}

TEST_F(ResultsTest, ADamagedFileKeepsTheRowsItCanReadAndSaysHowManyItLost)
{
    // Three rows, the middle one broken by hand.
    ResetView();
    for (CTen& ten : g_view.vertex) {
        ten.show = true;
    }
    std::vector<CResultRow> rows;
    for (int i = 1; i <= 3; ++i) {
        rows.push_back(MakeResultRow(i, L"2026-12-25 01:00:00", L""));
        rows.back().note = L"n" + std::to_wstring(i);
    }
    std::string bytes = ResultsCsvBytes(rows);
    bytes.replace(bytes.find("\r\n2,") + 2, 2, "two,");
    HANDLE file = CreateFileW(TestResultsPath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    ResetView();

    StartSteady();
    ASSERT_EQ(2u, g_results.size());
    EXPECT_EQ(L"n1", g_results[0].note);
    EXPECT_EQ(L"n3", g_results[1].note);
    // The results window opens by itself and says so.
    ASSERT_TRUE(PumpPanel([] { return g_hResults && IsWindowVisible(g_hResults); }));
    wchar_t format[256] = L"";
    LoadLanguageString(IDS_UNREADABLE_ROWS, format, 256);
    wchar_t expected[256];
    swprintf_s(expected, 256, format, 1);
    EXPECT_EQ(expected, ItemText(g_hResults, IDC_RESULTS_STATUS));
    EXPECT_EQ(2, ResultsItemCount());
    // The file is left as it is until the rows change.
    EXPECT_EQ(bytes, FileBytes());
}

TEST_F(ResultsTest, AFileThatCannotBeWrittenKeepsItsOldTextAndTheWindowSaysSo)
{
    StartSteady();
    RecordWithKeys(1);
    ASSERT_TRUE(FileShowsTheRows());
    const std::string saved = FileBytes();
    g_resultsWriter = FailingWriter;
    RecordWithKeys(2);
    const std::wstring expected =
        LanguageTextWith(IDS_RESULTS_NOT_SAVED, {TestResultsPath(), SystemErrorText(ERROR_WRITE_FAULT)});
    ASSERT_TRUE(PumpPanel([&] { return ItemText(g_hResults, IDC_RESULTS_STATUS) == expected; }));
    EXPECT_NE(std::wstring::npos, expected.find(TestResultsPath()));
    EXPECT_EQ(saved, FileBytes());
    EXPECT_EQ(2u, g_results.size());
    EXPECT_TRUE(ResultsUnsaved());
    // Writable again: the next try writes every row without another change, and the line goes.
    g_resultsWriter = WriteFileReplacing;
    EXPECT_TRUE(PumpPanel([&] { return FileBytes() == ResultsCsvBytes(g_results); }, kResultsRetryMs + 3000));
    EXPECT_TRUE(PumpPanel([] { return ItemText(g_hResults, IDC_RESULTS_STATUS).empty(); }));
    EXPECT_FALSE(ResultsUnsaved());
}

TEST_F(ResultsTest, ColumnWidthsDraggedAreKeptAcrossARestart)
{
    StartSteady();
    RecordWithKeys(1);
    ActivateResults();
    HWND list = GetDlgItem(g_hResults, IDC_RESULTS_LIST);
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    ASSERT_TRUE(header);
    // The note column: shown third, the list's column 0. Its divider is dragged 60 pixels right.
    const int before = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, kListNote, 0));
    RECT item;
    ASSERT_TRUE(SendMessageW(header, HDM_GETITEMRECT, kListNote, reinterpret_cast<LPARAM>(&item)));
    POINT edge = {item.right - 1, (item.top + item.bottom) / 2};
    ClientToScreen(header, &edge);
    MoveCursor(edge.x, edge.y);
    PumpPanel([&] { return MouseSeenAt(edge.x, edge.y); }, 1000);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpPanel([&] { return GetCapture() == header; }));
    for (int dx = 10; dx <= 60; dx += 10) {
        MoveCursor(edge.x + dx, edge.y);
        PumpPanel([&] { return MouseSeenAt(edge.x + dx, edge.y); }, 1000);
    }
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] {
        return SendMessageW(list, LVM_GETCOLUMNWIDTH, kListNote, 0) == before + 60 && GetAsyncKeyState(VK_LBUTTON) >= 0;
    })) << SendMessageW(list, LVM_GETCOLUMNWIDTH, kListNote, 0);

    EndPanel();
    EXPECT_EQ(std::to_string(before + 60), IniValue("Results", "Width2"));
    ForgetResults();
    ResetView();
    StartSteady();
    OpenResults(g_hPanel, true);
    list = GetDlgItem(g_hResults, IDC_RESULTS_LIST);
    EXPECT_EQ(before + 60, SendMessageW(list, LVM_GETCOLUMNWIDTH, kListNote, 0));
}

TEST_F(ResultsTest, TheWindowFollowsAMonitorOfAnotherScale)
{
    StartSteady();
    g_resultColumnWidths[kColumnFirstFigure] = 70;    // set by the user
    OpenResults(g_hPanel, true);
    HWND list = GetDlgItem(g_hResults, IDC_RESULTS_LIST);
    const int width = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, kListFirstFigure, 0));
    RECT window;
    GetWindowRect(g_hResults, &window);
    RECT client;
    GetClientRect(g_hResults, &client);
    // To 150 %: the suggested rectangle, 1.5 times as large.
    RECT suggested = {window.left, window.top, window.left + (window.right - window.left) * 3 / 2,
                      window.top + (window.bottom - window.top) * 3 / 2};
    SendMessageW(g_hResults, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(width * 3 / 2, SendMessageW(list, LVM_GETCOLUMNWIDTH, kListFirstFigure, 0));
    RECT bigger;
    GetWindowRect(g_hResults, &bigger);
    EXPECT_EQ(suggested.right - suggested.left, bigger.right - bigger.left);
    // The list still fills the window above the buttons, which stay inside it.
    RECT big;
    GetClientRect(g_hResults, &big);
    RECT close;
    GetWindowRect(GetDlgItem(g_hResults, IDCANCEL), &close);
    MapWindowPoints(nullptr, g_hResults, reinterpret_cast<POINT*>(&close), 2);
    EXPECT_LE(close.right, big.right);
    EXPECT_LE(close.bottom, big.bottom);
    RECT listRect;
    GetWindowRect(list, &listRect);
    MapWindowPoints(nullptr, g_hResults, reinterpret_cast<POINT*>(&listRect), 2);
    EXPECT_LT(listRect.bottom, close.top);
    EXPECT_GT(listRect.right - listRect.left, (client.right - client.left) * 4 / 3);
    // The widths kept are those at 96 dpi.
    CloseResults();
    EXPECT_EQ(width, g_resultColumnWidths[kColumnFirstFigure]);
}

// The list's header takes the list's font at the new scale once: after moves back and forth across
// scales its font is that of a window opened afresh and moved there once.
TEST_F(ResultsTest, TheListsHeaderFontAfterMovesAcrossScalesIsAFreshOnesAtThatScale)
{
    StartSteady();
    const int scales[] = {120, 144, 192};
    int fresh[3] = {};
    for (int i = 0; i < 3; ++i) {
        OpenResults(g_hPanel, true);
        HWND header = ListView_GetHeader(GetDlgItem(g_hResults, IDC_RESULTS_LIST));
        ASSERT_TRUE(header);
        MoveToScale(g_hResults, scales[i]);
        fresh[i] = FontHeight(header);
        CloseResults();
    }
    EXPECT_GT(fresh[0], 0);
    EXPECT_GT(fresh[2], fresh[0]) << "larger at a larger scale";

    OpenResults(g_hPanel, true);
    HWND list = GetDlgItem(g_hResults, IDC_RESULTS_LIST);
    HWND header = ListView_GetHeader(list);
    const int at96 = FontHeight(header);
    const int moves[] = {144, 120, 192, 96, 120, 144, 192, 120, 144, 96, 192};
    int from = 96;
    for (int dpi : moves) {
        SCOPED_TRACE(dpi);
        MoveToScale(g_hResults, dpi, from);
        from = dpi;
        const int expected = dpi == 96 ? at96 : fresh[dpi == 120 ? 0 : dpi == 144 ? 1 : 2];
        EXPECT_EQ(expected, FontHeight(header));
        EXPECT_EQ(FontHeight(list), FontHeight(header)) << "the header has the list's font";
        EXPECT_EQ(ScaleByDpi(at96, dpi, 96), FontHeight(header));
    }
}

// A row brought back puts its markers in the shape of their monitor's scale.
TEST_F(ResultsTest, ARestoredRowGivesItsMarkersTheShapeOfTheirMonitorsScale)
{
    StartSteady();
    RecordWithKeys(1);
    CTen& a = g_view.vertex[0];
    ASSERT_EQ(96, a.dpi);
    RECT before;
    GetWindowRect(a.hwnd, &before);
    const RECT primary = Monitors().monitor[0].bounds;
    struct CScaleBack {
        RECT monitor;
        ~CScaleBack() { OverrideMonitorDpi(monitor, 0); }
    } back = {primary};
    OverrideMonitorDpi(primary, 144);
    RestoreResultRow(g_hPanel, 0);
    for (int i = kVertexA; i <= kVertexC; ++i) {
        EXPECT_EQ(144, TenAt(i)->dpi) << i;
    }
    RECT after;
    GetWindowRect(a.hwnd, &after);
    EXPECT_GT(after.right - after.left, before.right - before.left);
    EXPECT_EQ(a.pointX, after.left + a.tipX) << "the tip on its pixel";
    EXPECT_EQ(a.pointY, after.top + a.tipY);
}

namespace {

const int kResultsButtons[] = {IDC_RESULTS_COPY, IDC_RESULTS_SAVE, IDC_RESULTS_DELETE, IDC_RESULTS_CLEAR, IDCANCEL};

RECT ChildRect(int id)
{
    RECT r;
    GetWindowRect(GetDlgItem(g_hResults, id), &r);
    MapWindowPoints(nullptr, g_hResults, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Drags the window's lower right corner by (dx, dy) with the mouse, in steps, as a hand would:
// the window system's own sizing loop runs, and the steps come from a timer inside it.
void DragCorner(int dx, int dy)
{
    RECT w;
    GetWindowRect(g_hResults, &w);
    const POINT corner = {w.right - 2, w.bottom - 2};
    ASSERT_EQ(HTBOTTOMRIGHT, SendMessageW(g_hResults, WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)));
    MoveCursor(corner.x, corner.y);
    PumpPanelPending();
    int step = 0;
    const int steps = 8;
    StepWhileModal([&] {
        if (step < steps) {
            ++step;
            MoveMouseTo(corner.x + dx * step / steps, corner.y + dy * step / steps);
            return false;
        }
        MouseButton(MOUSEEVENTF_LEFTUP);
        return true;
    });
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpPanel([] { return ModalStepDone() && GetAsyncKeyState(VK_LBUTTON) >= 0; }, 8000));
}

// What the screen shows inside a window equals the window's own drawing of itself.
bool ScreenShowsWindow(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    CPixelBitmap own = {};
    if (width <= 0 || height <= 0 || !MakePixelBitmap(width, height, &own)) {
        return false;
    }
    PrintWindow(window, own.dc, 0);
    GdiFlush();
    std::vector<uint32_t> drawn(own.bits, own.bits + static_cast<size_t>(width) * height);
    FreePixelBitmap(&own);
    for (uint32_t& p : drawn) {
        p &= 0x00ffffff;
    }
    const COutlineBox box = {r.left, r.top, r.right, r.bottom};
    return Screen(box) == drawn;
}

// After a resize: the list fills the window above the buttons, which lie in a row along the
// bottom right, in their order, apart, inside the window and wide enough for their texts; and
// the screen shows every one of them whole.
void ExpectLaidOutAndPainted(const char* when)
{
    SCOPED_TRACE(when);
    RECT client;
    GetClientRect(g_hResults, &client);
    const RECT list = ChildRect(IDC_RESULTS_LIST);
    const RECT status = ChildRect(IDC_RESULTS_STATUS);
    EXPECT_EQ(list.left, client.right - ChildRect(IDCANCEL).right) << "the same margins";
    int left = status.right;
    for (int id : kResultsButtons) {
        const RECT b = ChildRect(id);
        SCOPED_TRACE(id);
        EXPECT_GT(b.left, left) << "apart, in their order";
        EXPECT_LE(b.right, client.right);
        EXPECT_LE(b.bottom, client.bottom);
        EXPECT_GT(b.top, list.bottom);
        EXPECT_GE(b.right - b.left, ButtonWidthForText(GetDlgItem(g_hResults, id), 0)) << "room for the text";
        left = b.right;
    }
    EXPECT_GE(status.left, list.left);
    EXPECT_GT(list.bottom - list.top, 0);
    EXPECT_EQ(client.right - list.left, list.right);
    for (int id : kResultsButtons) {
        HWND button = GetDlgItem(g_hResults, id);
        EXPECT_TRUE(PumpPanel([button] { return ScreenShowsWindow(button); }, 1500)) << "button " << id << " on the screen";
    }
}

} // namespace

// A window resized with the mouse lays out and paints its list and buttons at every size, down
// to the least size it allows, at 100 % and 150 %.
TEST_F(ResultsTest, AResizeLaysOutAndPaintsEveryControlDownToTheLeastSize)
{
    // The panel and the markers, which are in front, down at the right, away from the window.
    WriteTestIni("[Frame Section]\r\nIchiX=1000\r\nIchiY=700\r\n"
                 "[ModelA]\r\nPointX=1100\r\nPointY=850\r\n[ModelB]\r\nPointX=1200\r\nPointY=850\r\n"
                 "[VertexA]\r\nPointX=1100\r\nPointY=900\r\n[VertexB]\r\nPointX=1200\r\nPointY=900\r\n"
                 "[VertexC]\r\nPointX=1150\r\nPointY=980\r\n");
    StartSteady();
    RecordWithKeys(1);
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        if (dpi != 96) {
            RECT w;
            GetWindowRect(g_hResults, &w);
            RECT suggested = {w.left, w.top, w.left + (w.right - w.left) * 3 / 2, w.top + (w.bottom - w.top) * 3 / 2};
            SendMessageW(g_hResults, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        }
        SetWindowPos(g_hResults, nullptr, 40, 40, dpi * 8, dpi * 4, SWP_NOZORDER | SWP_NOACTIVATE);
        ActivateResults();
        RECT before;
        GetWindowRect(g_hResults, &before);
        DragCorner(-120, -40);
        RECT after;
        GetWindowRect(g_hResults, &after);
        EXPECT_EQ(before.right - before.left - 120, after.right - after.left);
        EXPECT_EQ(before.bottom - before.top - 40, after.bottom - after.top);
        ExpectLaidOutAndPainted("narrower");

        // Far smaller than the window may be: it stops at its least size, everything still shown.
        DragCorner(-2000, -2000);
        MINMAXINFO info = {};
        SendMessageW(g_hResults, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        GetWindowRect(g_hResults, &after);
        EXPECT_EQ(info.ptMinTrackSize.x, after.right - after.left);
        EXPECT_EQ(info.ptMinTrackSize.y, after.bottom - after.top);
        EXPECT_GT(info.ptMinTrackSize.x, 0);
        ExpectLaidOutAndPainted("least");

        DragCorner(200, 150);
        GetWindowRect(g_hResults, &after);
        EXPECT_EQ(info.ptMinTrackSize.x + 200, after.right - after.left);
        ExpectLaidOutAndPainted("wider");
    }
}

namespace {

// Rows as another start of Kowrel would have written them, with notes "old 1" ...
std::vector<CResultRow> OldRows(int count)
{
    ResetView();
    for (CTen& ten : g_view.vertex) {
        ten.show = true;
    }
    std::vector<CResultRow> rows;
    for (int i = 1; i <= count; ++i) {
        rows.push_back(MakeResultRow(i, L"2026-12-25 01:00:00", L""));
        rows.back().note = L"old " + std::to_wstring(i);
    }
    ResetView();
    return rows;
}

void PutResultsFile(const std::string& bytes)
{
    HANDLE file = CreateFileW(TestResultsPath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::vector<std::wstring> Notes(const std::vector<CResultRow>& rows)
{
    std::vector<std::wstring> notes;
    for (const CResultRow& row : rows) {
        notes.push_back(row.note);
    }
    return notes;
}

std::vector<CResultRow> RowsOnDisk()
{
    int unreadable = 0;
    return ReadResultsCsv(ReadFileText(TestResultsPath()), &unreadable);
}

RECT ChildRect(HWND dialog, int id)
{
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The status line shows all of its text: as high as the text wrapped to its width, inside the
// window, clear of the list and the buttons.
void ExpectStatusInFull()
{
    HWND status = GetDlgItem(g_hResults, IDC_RESULTS_STATUS);
    const std::wstring text = WindowText(status);
    RECT r;
    GetClientRect(status, &r);
    HDC dc = GetDC(status);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(status, WM_GETFONT, 0, 0)));
    RECT need = {0, 0, r.right, 0};
    DrawTextW(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(status, dc);
    EXPECT_GE(r.bottom, need.bottom) << testing::PrintToString(text);
    // No piece is wider than the line: a long path is broken, not cut.
    EXPECT_LE(need.right, r.right);
    RECT client;
    GetClientRect(g_hResults, &client);
    const RECT s = ChildRect(g_hResults, IDC_RESULTS_STATUS);
    EXPECT_GE(s.left, 0);
    EXPECT_LE(s.right, client.right);
    const RECT list = ChildRect(g_hResults, IDC_RESULTS_LIST);
    RECT overlap;
    EXPECT_FALSE(IntersectRect(&overlap, &s, &list));
    for (int id : {IDC_RESULTS_COPY, IDC_RESULTS_SAVE, IDC_RESULTS_DELETE, IDC_RESULTS_CLEAR, IDCANCEL}) {
        const RECT button = ChildRect(g_hResults, id);
        EXPECT_FALSE(IntersectRect(&overlap, &s, &button)) << id;
    }
}

// The exit question of this thread, if shown.
HWND FindUnsavedQuestion()
{
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), [](HWND window, LPARAM data) -> BOOL {
        if (IsWindowVisible(window) && GetDlgItem(window, IDC_UNSAVED_RETRY)) {
            *reinterpret_cast<HWND*>(data) = window;
            return FALSE;
        }
        return TRUE;
    }, reinterpret_cast<LPARAM>(&found));
    return found;
}

} // namespace

// A spreadsheet has the file open, sharing reading only: Kowrel reads its rows, keeps the new ones
// while it cannot replace it and says why, and writes them all once the spreadsheet lets go.
TEST_F(ResultsTest, AFileHeldByASpreadsheetIsReadAndWrittenOnceItIsLetGo)
{
    PutResultsFile(ResultsCsvBytes(OldRows(3)));
    const std::string before = FileBytes();
    CFileHolder spreadsheet(TestResultsPath(), true);
    ASSERT_TRUE(spreadsheet.Holds());
    StartSteady();
    ASSERT_EQ(3u, g_results.size());
    EXPECT_EQ((std::vector<std::wstring>{L"old 1", L"old 2", L"old 3"}), Notes(g_results));
    RecordWithKeys(4);
    RecordWithKeys(5);
    EXPECT_EQ(5, g_results[4].number);
    ASSERT_TRUE(PumpPanel([] { return ResultsFileProblem().kind == kResultsFileUnwritable; }, 4000));
    const CResultsProblem problem = ResultsFileProblem();
    EXPECT_EQ(TestResultsPath(), problem.path);
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), problem.error);
    ASSERT_TRUE(PumpPanel([] { return g_hResults != nullptr; }));
    EXPECT_EQ(LanguageTextWith(IDS_RESULTS_NOT_SAVED, {TestResultsPath(), SystemErrorText(ERROR_SHARING_VIOLATION)}),
              ItemText(g_hResults, IDC_RESULTS_STATUS));
    ExpectStatusInFull();
    EXPECT_EQ(before, FileBytes());

    spreadsheet.Release();
    ASSERT_TRUE(PumpPanel([] { return RowsOnDisk().size() == 5; }, kResultsRetryMs + 4000));
    EXPECT_EQ(ResultsCsvBytes(g_results), FileBytes());
    EXPECT_FALSE(ResultsUnsaved());
    EXPECT_TRUE(PumpPanel([] { return ItemText(g_hResults, IDC_RESULTS_STATUS).empty(); }));
}

// A program holds the file sharing nothing: it cannot even be read. The table does not pretend
// it is empty; the new rows wait, the window says so in full (also in a narrow window), and once
// the file can be read its rows come first and the new ones follow, numbered after them.
TEST_F(ResultsTest, AFileThatCannotBeReadNowKeepsNewRowsAndJoinsThemToItsOwnOnceItCan)
{
    PutResultsFile(ResultsCsvBytes(OldRows(3)));
    CFileHolder locker(TestResultsPath(), false);
    ASSERT_TRUE(locker.Holds());
    StartSteady();
    EXPECT_TRUE(g_results.empty());
    EXPECT_EQ(kResultsFileUnreadable, ResultsFileProblem().kind);
    // The window opens by itself and says what and why.
    ASSERT_TRUE(PumpPanel([] { return g_hResults && IsWindowVisible(g_hResults); }));
    const std::wstring said =
        LanguageTextWith(IDS_RESULTS_NOT_READ, {TestResultsPath(), SystemErrorText(ERROR_SHARING_VIOLATION)});
    EXPECT_EQ(said, ItemText(g_hResults, IDC_RESULTS_STATUS));
    ExpectStatusInFull();
    // Narrowed as far as it goes, the line wraps on and still shows everything.
    SetWindowPos(g_hResults, nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpPanelPending();
    ExpectStatusInFull();

    RecordWithKeys(1);
    RecordWithKeys(2);
    g_results[1].note = L"new";
    ResultsChanged();
    PumpPanel([] { return false; }, kResultsLongestWaitMs + 500);
    EXPECT_TRUE(ResultsUnsaved());

    locker.Release();
    ASSERT_TRUE(PumpPanel([] { return RowsOnDisk().size() == 5; }, kResultsRetryMs + 4000));
    const std::vector<CResultRow> disk = RowsOnDisk();
    EXPECT_EQ((std::vector<std::wstring>{L"old 1", L"old 2", L"old 3", L"", L"new"}), Notes(disk));
    EXPECT_EQ(4, disk[3].number);
    EXPECT_EQ(5, disk[4].number);
    EXPECT_EQ(5u, g_results.size());
    EXPECT_EQ(5, ResultsItemCount());
    EXPECT_TRUE(PumpPanel([] { return ItemText(g_hResults, IDC_RESULTS_STATUS).empty(); }));
}

// The writer's own seam fails the save at its first write call, as a full disk would: the rows stay
// unsaved and are written by the next try, with no other change.
TEST_F(ResultsTest, ASaveThatFailsAtItsFirstWriteIsTriedAgain)
{
    StartSteady();
    RecordWithKeys(1);
    ASSERT_TRUE(FileShowsTheRows());
    const std::string saved = FileBytes();
    // The results' saves alone meet the fault; the first of them fails.
    static int saves = 0;
    saves = 0;
    g_resultsWriter = [](const wchar_t* path, const void* data, size_t size) {
        const CSafeFileFault fault = {kSafeFileAtWrite, 1, false, 0};
        SetSafeFileFault(++saves == 1 ? &fault : nullptr);
        const bool written = WriteFileReplacing(path, data, size);
        SetSafeFileFault(nullptr);
        return written;
    };
    RecordWithKeys(2);
    ASSERT_TRUE(PumpPanel([] { return ResultsFileProblem().kind == kResultsFileUnwritable; }, 4000));
    EXPECT_EQ(static_cast<DWORD>(ERROR_DISK_FULL), ResultsFileProblem().error);
    EXPECT_EQ(saved, FileBytes());
    EXPECT_TRUE(PumpPanel([&] { return FileBytes() == ResultsCsvBytes(g_results); }, kResultsRetryMs + 3000));
    EXPECT_EQ(2u, RowsOnDisk().size());
    EXPECT_EQ(2, saves);
}

// At exit with rows that cannot be written: the question names the file and the reason. Try again
// asks again while the write fails; closing the question keeps Kowrel running with the rows; Save
// elsewhere writes them into the file chosen, then Kowrel ends.
TEST_F(ResultsTest, AtExitUnsavedRowsAreAskedAboutAndSavedElsewhere)
{
    StartSteady();
    g_resultsWriter = FailingWriter;
    RecordWithKeys(1);
    ASSERT_TRUE(PumpPanel([] { return ResultsFileProblem().kind == kResultsFileUnwritable; }, 4000));
    const std::wstring target = TestResultsPath() + L".elsewhere.csv";
    DeleteFileW(target.c_str());

    int asked = 0;
    std::wstring question;
    StepWhileModal([&] {
        HWND box = FindUnsavedQuestion();
        if (!box) {
            return false;
        }
        question = ItemText(box, IDC_UNSAVED_TEXT);
        ++asked;
        PostMessageW(box, WM_COMMAND, asked == 1 ? IDC_UNSAVED_RETRY : IDCANCEL, 0);
        return asked == 2;
    });
    PostMessageW(g_hPanel, WM_COMMAND, IDM_EXIT, 0);
    ASSERT_TRUE(PumpPanel([] { return ModalStepDone() && !FindUnsavedQuestion(); }, 10000));
    PumpPanelPending();
    EXPECT_EQ(2, asked);
    EXPECT_NE(std::wstring::npos, question.find(TestResultsPath())) << testing::PrintToString(question);
    EXPECT_NE(std::wstring::npos, question.find(SystemErrorText(ERROR_WRITE_FAULT)));
    // Closed: still running, the row waiting.
    ASSERT_TRUE(g_hPanel && IsWindow(g_hPanel));
    EXPECT_TRUE(ResultsUnsaved());
    EXPECT_EQ(1u, g_results.size());

    HWND panel = g_hPanel;
    bool sawFileDialog = false;
    wchar_t title[128] = L"";
    LoadLanguageString(IDS_RESULTS_SAVE_ELSEWHERE, title, 128);
    StepWhileModal([&] {
        if (HWND box = FindUnsavedQuestion()) {
            PostMessageW(box, WM_COMMAND, IDC_UNSAVED_ELSEWHERE, 0);
            return false;
        }
        HWND dialog = FindThreadDialog(title);
        if (!dialog) {
            return false;
        }
        sawFileDialog = true;
        HWND name = GetDlgItem(dialog, 1148);
        if (!name) {
            name = GetDlgItem(dialog, 1152);
        }
        SetWindowTextW(name, target.c_str());
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        return true;
    }, 15000);
    PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
    ASSERT_TRUE(PumpPanel([&] { return ModalStepDone() && !IsWindow(panel); }, 15000));
    EXPECT_TRUE(sawFileDialog);
    EXPECT_EQ(ResultsCsvBytes(g_results), ReadFileText(target));
    DeleteFileW(target.c_str());
}

TEST_F(ResultsTest, AtExitTheRowsCanBeLetGo)
{
    StartSteady();
    RecordWithKeys(1);
    ASSERT_TRUE(FileShowsTheRows());
    const std::string saved = FileBytes();
    g_resultsWriter = FailingWriter;
    RecordWithKeys(2);
    HWND panel = g_hPanel;
    StepWhileModal([&] {
        HWND box = FindUnsavedQuestion();
        if (box) {
            PostMessageW(box, WM_COMMAND, IDC_UNSAVED_DISCARD, 0);
        }
        return box != nullptr;
    });
    PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
    ASSERT_TRUE(PumpPanel([&] { return ModalStepDone() && !IsWindow(panel); }, 10000));
    EXPECT_EQ(saved, FileBytes());
}

// The lines of a damaged file are copied aside before the file is written without them, and a
// later start adds its own after them; what a save killed half-way left is gone at the start.
TEST_F(ResultsTest, UnreadLinesGoToASideCopyThatKeepsEveryEarlierOne)
{
    const std::wstring aside = UnreadCopyPath(TestResultsPath());
    EXPECT_EQ(L"kowrel-results.unread.csv", aside.substr(aside.find_last_of(L'\\') + 1));
    DeleteFileW(aside.c_str());
    const std::wstring leftover = SaveTemporaryOf(TestResultsPath());
    const std::string good = ResultsCsvBytes(OldRows(2));
    PutResultsFile(good + "first broken line\r\n");
    HANDLE file = CreateFileW(leftover.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(file);

    StartSteady();
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(leftover.c_str()));
    EXPECT_EQ(2u, g_results.size());
    EXPECT_EQ(1, UnreadableResultRows());
    EXPECT_EQ("<none>", ReadFileText(aside));
    RecordWithKeys(3);
    ASSERT_TRUE(FileShowsTheRows());
    const std::string header = good.substr(3, good.find("\r\n") - 1);
    EXPECT_EQ("\xEF\xBB\xBF" + header + "first broken line\r\n", ReadFileText(aside));

    EndPanel();
    ForgetResults();
    const std::string now = FileBytes();
    PutResultsFile(now + "second,broken\r\n");
    StartSteady();
    EXPECT_EQ(3u, g_results.size());
    RecordWithKeys(4);
    ASSERT_TRUE(FileShowsTheRows());
    EXPECT_EQ("\xEF\xBB\xBF" + header + "first broken line\r\nsecond,broken\r\n", ReadFileText(aside));
    DeleteFileW(aside.c_str());
}

// The columns' widths: measured in the list's font until the user sets one (a width an earlier
// version wrote for a column it had not been set for counts as not set); one the user dragged is
// kept, at 96 dpi, the others stay measured.
TEST_F(ResultsTest, AColumnWidthTheUserSetIsKeptTheOthersAreMeasured)
{
    const auto widths = [] {
        std::vector<int> w;
        HWND list = GetDlgItem(g_hResults, IDC_RESULTS_LIST);
        for (int c = 0; c < kResultColumnCount; ++c) {
            w.push_back(static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0)));
        }
        return w;
    };
    StartSteady();
    OpenResults(g_hPanel, true);
    const std::vector<int> measured = widths();
    EndPanel();
    ResetView();

    // Width0 (the number) as earlier versions wrote it, Width3 (AB) set.
    WriteTestIni("[Results]\r\nWidth0=40\r\nWidth3=33\r\n");
    StartSteady();
    OpenResults(g_hPanel, true);
    std::vector<int> now = widths();
    EXPECT_EQ(measured[kListNumber], now[kListNumber]);
    EXPECT_EQ(33, now[kListFirstFigure]);
    EXPECT_EQ(measured[kListFirstFigure + 1], now[kListFirstFigure + 1]);

    // AB's uncertainty dragged 30 pixels wider by its divider in the header.
    HWND list = GetDlgItem(g_hResults, IDC_RESULTS_LIST);
    HWND header = ListView_GetHeader(list);
    const int dragged = kListFirstFigure + 1;
    RECT item;
    ASSERT_TRUE(SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(dragged), reinterpret_cast<LPARAM>(&item)));
    MapWindowPoints(header, nullptr, reinterpret_cast<POINT*>(&item), 2);
    const POINT divider = {item.right - 1, (item.top + item.bottom) / 2};
    MoveCursor(divider.x, divider.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step <= 3; ++step) {
        PumpPanelPending();
        MoveCursor(divider.x + 10 * step, divider.y);
    }
    PumpPanelPending();
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] { return widths()[dragged] == now[dragged] + 30 && GetAsyncKeyState(VK_LBUTTON) >= 0; }))
        << widths()[dragged] << " from " << now[dragged];
    CloseResults();
    EXPECT_EQ(now[dragged] + 30, g_resultColumnWidths[kColumnFirstFigure + 1]);
    EXPECT_EQ(33, g_resultColumnWidths[kColumnFirstFigure]);
    EXPECT_EQ(kAutoColumnWidth, g_resultColumnWidths[kColumnNumber]);
    EXPECT_EQ(kAutoColumnWidth, g_resultColumnWidths[kColumnFirstFigure + 2]);
    EndPanel();
    EXPECT_EQ(std::to_string(now[dragged] + 30), IniValue("Results", "Width4"));
    EXPECT_EQ("33", IniValue("Results", "Width3"));
    EXPECT_EQ("40", IniValue("Results", "Width0"));    // as earlier versions read it
}
