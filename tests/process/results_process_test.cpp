// kowrel.exe as a process and its results file: a steady series of records killed at any moment,
// and a folder that no write can change (tools/readonly-results-test.sh makes it so).
#include <windows.h>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "results/results_store.h"
#include "core/results_file.h"
#include "process/process_runner.h"
#include "res/resource.h"
#include "support/win_test.h"

namespace {

std::vector<CResultRow> RowsIn(const std::wstring& path)
{
    const std::string bytes = ReadFileText(path);
    int unreadable = 0;
    return bytes == "<none>" ? std::vector<CResultRow>() : ReadResultsCsv(bytes, &unreadable);
}

std::wstring ResultsBeside(const std::wstring& file)
{
    return FolderOf(file) + L"\\kowrel-results.csv";
}

// The question Kowrel asks at exit about rows it could not write, if shown.
bool AsksAboutRows(DWORD pid)
{
    HWND control = nullptr;
    return FindDialogWith(pid, IDC_UNSAVED_RETRY, &control) != nullptr;
}

} // namespace

// A row every 100 to 200 ms for 8 s, each pushing the save on; the process killed at 8 s: the rows
// recorded up to the longest wait before the kill are on disk.
TEST(ResultsProcess, ASteadySeriesKilledAtEightSecondsHasItsRowsOnDisk)
{
    CUserFolder user(L"series-user");
    const std::wstring exe = FreshProgram(L"series");
    CProcess run = Launch(exe);
    ASSERT_TRUE(run.started);
    HWND panel = WaitPanel(run);
    ASSERT_TRUE(panel);
    std::mt19937 random(29);
    std::uniform_int_distribution<int> pause(100, 200);
    std::vector<DWORD> posted;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 8000) {
        PostMessageW(panel, WM_COMMAND, IDM_RECORD, 0);
        posted.push_back(GetTickCount());
        Sleep(static_cast<DWORD>(pause(random)));
    }
    TerminateProcess(run.pi.hProcess, 9);
    const DWORD killed = GetTickCount();
    Finish(run);
    // The rows recorded a longest wait (and a margin for a busy machine) before the kill.
    size_t due = 0;
    for (DWORD at : posted) {
        due += killed - at > static_cast<DWORD>(kResultsLongestWaitMs) + 600 ? 1 : 0;
    }
    const std::vector<CResultRow> disk = RowsIn(ResultsBeside(exe));
    EXPECT_GE(posted.size(), 40u);
    EXPECT_GE(disk.size(), due) << posted.size() << " recorded";
    for (size_t i = 0; i < disk.size(); ++i) {
        EXPECT_EQ(static_cast<int>(i) + 1, disk[i].number);
    }
}

// The program's folder can be written by no one (chattr +i, which holds for root too) and holds a
// results file of one row. The records of this run follow the settings into the user's folder,
// carrying the row that was there; exit asks nothing, and the next start shows all three.
TEST(ResultsProcess, AFolderNoWriteCanChangeSendsTheRowsWhereTheSettingsGo)
{
    wchar_t folder[MAX_PATH] = L"";
    if (GetEnvironmentVariableW(L"KOWREL_READONLY_RESULTS", folder, MAX_PATH) == 0) {
        GTEST_SKIP() << "run by tools/readonly-results-test.sh";
    }
    CUserFolder user(L"readonly-results-user");
    const std::wstring exe = std::wstring(folder) + L"\\kowrel.exe";
    const std::wstring there = ResultsBeside(exe);
    const std::string before = ReadFileText(there);
    ASSERT_EQ(1u, RowsIn(there).size());
    const std::wstring moved = user.folder + L"\\Kowrel\\kowrel-results.csv";

    CProcess run = Launch(exe);
    ASSERT_TRUE(run.started);
    HWND panel = WaitPanel(run);
    ASSERT_TRUE(panel);
    PostMessageW(panel, WM_COMMAND, IDM_RECORD, 0);
    PostMessageW(panel, WM_COMMAND, IDM_RECORD, 0);
    // The settings' message that they could not be saved beside the program, once.
    std::wstring text;
    HWND message = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (message = MessageOf(run.pi.dwProcessId, &text)) != nullptr; }, 8000));
    PostMessageW(message, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return RowsIn(moved).size() == 3; }, 8000)) << RowsIn(moved).size();
    const std::vector<CResultRow> rows = RowsIn(moved);
    EXPECT_EQ(L"kept", rows[0].note);
    EXPECT_EQ(2, rows[1].number);
    EXPECT_EQ(3, rows[2].number);
    PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_FALSE(WaitUntil([&] { return AsksAboutRows(run.pi.dwProcessId); }, 1500));
    EXPECT_EQ(0u, Finish(run));
    EXPECT_EQ(before, ReadFileText(there));

    // The next start reads them from the user's folder and adds to them there.
    CProcess again = Launch(exe);
    ASSERT_TRUE(again.started);
    panel = WaitPanel(again);
    ASSERT_TRUE(panel);
    PostMessageW(panel, WM_COMMAND, IDM_RECORD, 0);
    EXPECT_TRUE(WaitUntil([&] { return RowsIn(moved).size() == 4; }, 6000)) << RowsIn(moved).size();
    PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_FALSE(WaitUntil([&] { return AsksAboutRows(again.pi.dwProcessId); }, 1500));
    EXPECT_EQ(0u, Finish(again));
    EXPECT_EQ(before, ReadFileText(there));
}
