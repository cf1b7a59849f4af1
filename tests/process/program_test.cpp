// kowrel.exe itself, started as a process from a folder of its own: exit codes, its settings
// file beside it, one copy at a time.
#include <windows.h>
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "app/panel_identity.h"
#include "res/resource.h"

namespace {

// Cuts at the last backslash and drops it: "C:\a\kowrel.exe" gives "C:\a". A path without one
// comes back whole, since npos as the length takes everything.
std::wstring Folder(const std::wstring& path)
{
    return path.substr(0, path.find_last_of(L'\\'));
}

std::wstring ThisFolder()
{
    // Static because 32768 wide characters are 64 KB, a lot for the stack; each call fills the
    // same buffer again.
    static wchar_t path[32768];
    GetModuleFileNameW(nullptr, path, 32768);
    return Folder(path);
}

// A fresh folder under the build tree holding a copy of kowrel.exe; returns the copy's path.
std::wstring CopyProgram(const std::wstring& name)
{
    const std::wstring folder = ThisFolder() + L"\\program-tests\\" + name;
    // CreateDirectoryW makes one level at a time, so the parent comes first. The results are
    // ignored because on a repeated run both folders are already there.
    CreateDirectoryW((ThisFolder() + L"\\program-tests").c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring exe = folder + L"\\kowrel.exe";
    // A settings file left by an earlier run would decide what the program shows and saves. The
    // language test needs this too, as its five cases share one folder.
    DeleteFileW((folder + L"\\kowrel.ini").c_str());
    // FALSE lets the copy replace an older one. EXPECT is used because ASSERT can't stand in a
    // function that returns a value.
    EXPECT_TRUE(CopyFileW((ThisFolder() + L"\\kowrel.exe").c_str(), exe.c_str(), FALSE)) << GetLastError();
    return exe;
}

struct CRun {
    // The handles are open from a successful Start until WaitExit closes them, so WaitExit is
    // called once for a run.
    PROCESS_INFORMATION pi = {};
    bool started = false;
};

CRun Start(const std::wstring& exe)
{
    CRun run;
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    // The quotes keep a path with spaces together as one argument. CreateProcessW may write into
    // the command line, so it gets a string of its own that can be changed.
    std::wstring command = L"\"" + exe + L"\"";
    run.started = CreateProcessW(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                 Folder(exe).c_str(), &si, &run.pi) != FALSE;
    return run;
}

DWORD WaitExit(CRun& run, DWORD timeoutMs = 10000)
{
    // 259 is STILL_ACTIVE. It stays the result when the wait times out, so a test expecting 0
    // fails; the process itself is not ended here.
    DWORD code = 259;
    if (WaitForSingleObject(run.pi.hProcess, timeoutMs) == WAIT_OBJECT_0) {
        GetExitCodeProcess(run.pi.hProcess, &code);
    }
    CloseHandle(run.pi.hThread);
    CloseHandle(run.pi.hProcess);
    run.started = false;
    return code;
}

struct CPanels {
    int count;
    HWND last;
};

CPanels FindPanels()
{
    CPanels found = {0, nullptr};
    // The lambda captures nothing, as a Windows callback requires, so the result travels through
    // the LPARAM. Returning TRUE goes on to the next window; panels of any process are counted.
    EnumWindows([](HWND window, LPARAM data) -> BOOL {
        if (IsPanel(window) && IsWindowVisible(window)) {
            CPanels* p = reinterpret_cast<CPanels*>(data);
            ++p->count;
            p->last = window;
        }
        return TRUE;
    }, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND WaitForPanel(DWORD timeoutMs = 10000)
{
    const DWORD start = GetTickCount();
    // The unsigned difference holds when the tick count wraps: from 0xFFFFFFF0 to 0x10 it gives 32
    // ms.
    while (GetTickCount() - start < timeoutMs) {
        const CPanels found = FindPanels();
        if (found.count > 0) {
            return found.last;
        }
        Sleep(20);
    }
    return nullptr;
}

bool FileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring IniBeside(const std::wstring& exe)
{
    // Replaces the last three letters and keeps the dot, so the path must end in a three-letter
    // extension.
    return exe.substr(0, exe.size() - 3) + L"ini";
}

} // namespace

TEST(Program, ExitCommandEndsWithCodeZeroAndWritesTheSettingsBesideIt)
{
    const std::wstring exe = CopyProgram(L"exit");
    CRun run = Start(exe);
    ASSERT_TRUE(run.started);
    HWND panel = WaitForPanel();
    ASSERT_TRUE(panel);
    PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(0u, WaitExit(run));
    const std::wstring ini = IniBeside(exe);
    ASSERT_TRUE(FileExists(ini));
    wchar_t value[32] = L"";
    // The folder started without a settings file, so the value read was written by this run; a
    // missing key would give an empty string.
    GetPrivateProfileStringW(L"VertexB", L"PointX", L"", value, 32, ini.c_str());
    EXPECT_STREQ(L"235", value);
}

TEST(Program, SecondCopyBringsTheFirstToTheFrontAndEnds)
{
    const std::wstring exe = CopyProgram(L"single");
    CRun first = Start(exe);
    ASSERT_TRUE(first.started);
    HWND panel = WaitForPanel();
    ASSERT_TRUE(panel);

    CRun second = Start(exe);
    ASSERT_TRUE(second.started);
    EXPECT_EQ(0u, WaitExit(second));
    // Counted after the second copy has ended, so only panels that remain are seen.
    EXPECT_EQ(1, FindPanels().count);
    // A wait of 0 ms only asks: WAIT_TIMEOUT means the first copy still runs.
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(first.pi.hProcess, 0));

    PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(0u, WaitExit(first));
}

TEST(Program, StartsWhenTheMutexRemainsWithoutAPanel)
{
    // A copy that is ending has no panel any more, but its mutex may still be there.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\Kowrel.SingleInstance");
    ASSERT_TRUE(mutex);
    const std::wstring exe = CopyProgram(L"mutex");
    CRun run = Start(exe);
    ASSERT_TRUE(run.started);
    HWND panel = WaitForPanel();
    EXPECT_TRUE(panel);
    if (panel) {
        PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
    }
    EXPECT_EQ(0u, WaitExit(run));
    // Held until the program has ended, so that the mutex existed during its whole start.
    CloseHandle(mutex);
}

// The panel speaks the language of the "Language" key, or the system's for no key or another
// value; at exit the file keeps the key as it was, and gets none where there was none.
TEST(Program, SpeaksTheLanguageOfTheSettingOrOfTheSystem)
{
    const bool systemJapanese = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE;
    const wchar_t* const systemLabel = systemJapanese ? L"基準" : L"Ref.";
    const struct { const char* file; const wchar_t* label; const wchar_t* kept; } cases[] = {
        {nullptr, systemLabel, L"<none>"},
        {"[Kowrel]\r\nScale=100\r\n", systemLabel, L"<none>"},
        {"[Kowrel]\r\nLanguage=ja\r\n", L"基準", L"ja"},
        {"[Kowrel]\r\nLanguage=en\r\n", L"Ref.", L"en"},
        {"[Kowrel]\r\nLanguage=fr\r\n", systemLabel, L"fr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no settings file");
        const std::wstring exe = CopyProgram(L"language");
        const std::wstring ini = IniBeside(exe);
        if (c.file) {
            HANDLE file = CreateFileW(ini.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, file);
            DWORD written = 0;
            WriteFile(file, c.file, static_cast<DWORD>(strlen(c.file)), &written, nullptr);
            // Opened without sharing, so it must be closed before the program starts and reads it.
            CloseHandle(file);
        }
        CRun run = Start(exe);
        ASSERT_TRUE(run.started);
        HWND panel = WaitForPanel();
        ASSERT_TRUE(panel);
        wchar_t label[32] = L"";
        GetWindowTextW(GetDlgItem(panel, IDC_LABEL_FIRST + 9), label, 32);
        EXPECT_STREQ(c.label, label);
        PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
        EXPECT_EQ(0u, WaitExit(run));
        wchar_t kept[32] = L"";
        GetPrivateProfileStringW(L"Kowrel", L"Language", L"<none>", kept, 32, ini.c_str());
        EXPECT_STREQ(c.kept, kept);
    }
}
