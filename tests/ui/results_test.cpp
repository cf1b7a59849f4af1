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
#include "app/results_store.h"
#include "app/results_window.h"
#include "core/csv.h"
#include "core/results_file.h"
#include "core/view.h"
#include "res/language.h"
#include "res/resource.h"
#include "settings/results_profile.h"
#include "settings/safe_file.h"
#include "support/panel_fixture.h"
#include "support/results_driver.h"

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

TEST_F(ResultsTest, CopyGivesTheSelectedRowsOrAllAsTabSeparatedText)
{
    StartSteady();
    RecordWithKeys(1);
    NudgeA(3);
    RecordWithKeys(2);
    g_results[0].note = L"first, \"quoted\"";
    ASSERT_TRUE(PutTextOnClipboard(nullptr, L"before"));
    // The button with nothing selected: every row.
    ActivateResults();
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
    wchar_t format[256] = L"";
    LoadLanguageString(IDS_RESULTS_NOT_SAVED, format, 256);
    wchar_t expected[1024];
    swprintf_s(expected, 1024, format, TestResultsPath().c_str());
    ASSERT_TRUE(PumpPanel([&] { return ItemText(g_hResults, IDC_RESULTS_STATUS) == expected; }));
    EXPECT_EQ(saved, FileBytes());
    EXPECT_EQ(2u, g_results.size());
    // Writable again: the next change writes every row, and the line goes.
    g_resultsWriter = WriteFileReplacing;
    RecordWithKeys(3);
    EXPECT_TRUE(FileShowsTheRows());
    EXPECT_TRUE(PumpPanel([] { return ItemText(g_hResults, IDC_RESULTS_STATUS).empty(); }));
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
