// kowrel.exe in a folder no write can change, root's included (tools/readonly-program-test.sh
// makes it immutable around the first part and writable again before the second). The start writes
// nothing there; the first save moves the settings to the user's own file and says once where the
// settings and the results are kept now; the About box shows both; and at the next start, with
// the folder writable again, the newer user's file is the one read.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include "process/process_runner.h"
#include "res/resource.h"
#include "support/win_test.h"

namespace {

std::wstring ReadOnlyProgram()
{
    wchar_t folder[MAX_PATH] = L"";
    GetEnvironmentVariableW(L"KOWREL_READONLY_PROGRAM", folder, MAX_PATH);
    return folder[0] ? std::wstring(folder) + L"\\kowrel.exe" : std::wstring();
}

const wchar_t kUserFolderName[] = L"readonly-program-user";

// An edit control's text in another process (GetWindowText does not ask another process's control).
std::wstring EditText(HWND edit)
{
    wchar_t text[1024] = L"";
    SendMessageW(edit, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return text;
}

} // namespace

TEST(ReadOnlyProgramFolder, DISABLED_FirstPartMovesTheSettingsAndSaysWhere)
{
    const std::wstring exe = ReadOnlyProgram();
    ASSERT_FALSE(exe.empty()) << "run by tools/readonly-program-test.sh";
    CUserFolder user(kUserFolderName, true);
    RemoveTree(user.folder);
    CreateDirectoryW(user.folder.c_str(), nullptr);
    const std::wstring ini = IniOf(exe);
    const std::string before = ReadFileText(ini);
    CProcess run = Launch(exe);
    ASSERT_TRUE(run.started);
    HWND panel = WaitPanel(run);
    ASSERT_TRUE(panel);
    SetWindowPos(panel, nullptr, 333, 222, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PostMessageW(panel, WM_COMMAND, IDM_LOUPE, 0);
    std::wstring text;
    HWND message = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (message = MessageOf(run.pi.dwProcessId, &text)) != nullptr; }, 8000));
    EXPECT_EQ(0u, text.find(L"Settings cannot be saved to " + ini + L" (")) << testing::PrintToString(text);
    const std::wstring results = user.folder + L"\\Kowrel\\kowrel-results.csv";
    EXPECT_NE(std::wstring::npos, text.find(L"From now on the settings and the results are kept here:\n" + user.Ini() + L"\n" + results));
    PostMessageW(message, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return MessageOf(run.pi.dwProcessId, &text) == nullptr; }, 3000));
    // The About box: both files where they are now.
    PostMessageW(panel, WM_COMMAND, IDM_ABOUT, 0);
    HWND path = nullptr;
    HWND about = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (about = FindDialogWith(run.pi.dwProcessId, IDC_ABOUT_PATH, &path)) != nullptr; }, 5000));
    EXPECT_EQ(user.Ini(), EditText(path));
    EXPECT_EQ(results, EditText(GetDlgItem(about, IDC_ABOUT_RESULTS_PATH)));
    PostMessageW(about, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(about); }, 3000));
    PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(0u, Finish(run));
    EXPECT_EQ(before, ReadFileText(ini));
    EXPECT_EQ(L"333", Value(user.Ini(), L"Frame Section", L"IchiX"));
    EXPECT_EQ(L"0", Value(user.Ini(), L"Kowrel", L"Loupe"));
    EXPECT_EQ(L"kept by hand", Value(user.Ini(), L"Notes", L"note")) << "started from the file read";
}

TEST(ReadOnlyProgramFolder, DISABLED_SecondPartReadsTheNewerUsersFile)
{
    const std::wstring exe = ReadOnlyProgram();
    ASSERT_FALSE(exe.empty()) << "run by tools/readonly-program-test.sh";
    CUserFolder user(kUserFolderName, true);
    ASSERT_TRUE(Exists(user.Ini())) << "the first part left it";
    const std::wstring ini = IniOf(exe);
    const std::string before = ReadFileText(ini);
    CProcess run = Launch(exe);
    ASSERT_TRUE(run.started);
    HWND panel = WaitPanel(run);
    ASSERT_TRUE(panel);
    RECT placed;
    GetWindowRect(panel, &placed);
    EXPECT_EQ(333, placed.left);
    EXPECT_EQ(222, placed.top);
    // Saves go on in the user's file, without a word; the file beside the program stays as it was.
    PostMessageW(panel, WM_COMMAND, IDM_LOUPE, 0);
    EXPECT_TRUE(WaitUntil([&] { return Value(user.Ini(), L"Kowrel", L"Loupe") == L"1"; }, 8000));
    std::wstring text;
    EXPECT_EQ(nullptr, MessageOf(run.pi.dwProcessId, &text));
    PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(0u, Finish(run));
    EXPECT_EQ(before, ReadFileText(ini));
    RemoveTree(user.folder);
}
