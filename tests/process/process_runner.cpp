/*
 * Sets up, starts, watches and ends programs in processes of their own, for tests that drive them
 * from outside. A test gets a fresh copy of the program, writes the ini beside it, launches it,
 * then polls the desktop for the process's windows by process id until the one it wants shows.
 * CProcess carries the state from Launch to Finish, which ends the run and closes its handles.
 * CUserFolder changes the user's registry and this process's environment for as long as it lives,
 * so it has to exist before the launch it is meant to affect.
 */
#include "process/process_runner.h"
#include <gtest/gtest.h>
#include "app/panel_identity.h"
#include "res/resource.h"
#include "support/win_test.h"


// A path without a backslash comes back whole, because find_last_of then gives npos.
std::wstring FolderOf(const std::wstring& path)
{
    return path.substr(0, path.find_last_of(L'\\'));
}

// The folder of the running test program, not the current directory; everything copied into a test
// folder is looked up from here.
std::wstring BuildFolder()
{
    static wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return FolderOf(path);
}

// Replaces an existing file. The ASSERT leaves only this function, so after a failed open the
// caller goes on, with the failure recorded.
void PutBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file) << GetLastError();
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// True for a folder as well as for a file.
bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Goes depth first, since RemoveDirectoryW takes only empty folders. A folder that does not exist
// is passed over quietly, and failed deletions are not reported, so callers may use it before the
// first run.
void RemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") {
                continue;
            }
            const std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                // DeleteFileW refuses a read-only file, so the attribute goes first.
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find, &found));
        // The search handle has to be closed before the folder is removed, as an open one keeps it
        // in use.
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

// A fresh folder holding a copy of kowrel.exe (under parent, by default the build tree).
std::wstring FreshProgram(const std::wstring& name, const std::wstring& parent)
{
    // Creates one level only; the parent's own parent must exist. Failing because it is already
    // there does no harm.
    CreateDirectoryW(parent.c_str(), nullptr);
    const std::wstring folder = parent + L"\\" + name;
    RemoveTree(folder);
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring exe = folder + L"\\kowrel.exe";
    EXPECT_TRUE(CopyFileW((BuildFolder() + L"\\kowrel.exe").c_str(), exe.c_str(), FALSE)) << GetLastError();
    return exe;
}

namespace {

const wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

} // namespace

// Points the registry's AppData at the test's folder and the APPDATA variable at a decoy. A
// program that asks the shell and one that trusts its environment thus write to different places,
// and the destructor can tell which happened. With keep, what an earlier user left in the folder
// stays.
CUserFolder::CUserFolder(const std::wstring& name, bool keep) : folder(BuildFolder() + L"\\program-tests\\" + name), keep_(keep)
{
    CreateDirectoryW((BuildFolder() + L"\\program-tests").c_str(), nullptr);
    if (!keep_) {
        RemoveTree(folder);
    }
    RemoveTree(Decoy());
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW(Decoy().c_str(), nullptr);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        wchar_t old[1024] = L"";
        // Leaves the last character of the zeroed buffer untouched, since registry strings need
        // not be stored with their terminator.
        DWORD size = sizeof(old) - sizeof(wchar_t);
        hadValue_ = RegQueryValueExW(key, L"AppData", nullptr, &type_, reinterpret_cast<BYTE*>(old), &size) == ERROR_SUCCESS;
        value_ = old;
        if (value_.compare(0, BuildFolder().size(), BuildFolder()) == 0) {
            // Left by a test run that was killed: the prefix's own value comes back.
            value_ = L"%USERPROFILE%\\AppData\\Roaming";
            type_ = REG_EXPAND_SZ;
        }
        // The registry counts bytes, terminator included: a path of 10 characters gives 22.
        const DWORD bytes = static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t));
        EXPECT_EQ(ERROR_SUCCESS, RegSetValueExW(key, L"AppData", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(folder.c_str()), bytes));
        RegCloseKey(key);
    }
    wchar_t environment[MAX_PATH] = L"";
    hadEnvironment_ = GetEnvironmentVariableW(L"APPDATA", environment, MAX_PATH) > 0;
    environment_ = environment;
    SetEnvironmentVariableW(L"APPDATA", Decoy().c_str());
}

// Puts both settings back as they were found; a value or variable that was absent is removed again
// rather than left empty. The decoy is counted before it is deleted.
CUserFolder::~CUserFolder()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        if (hadValue_) {
            RegSetValueExW(key, L"AppData", 0, type_, reinterpret_cast<const BYTE*>(value_.c_str()),
                           static_cast<DWORD>((value_.size() + 1) * sizeof(wchar_t)));
        } else {
            RegDeleteValueW(key, L"AppData");
        }
        RegCloseKey(key);
    }
    SetEnvironmentVariableW(L"APPDATA", hadEnvironment_ ? environment_.c_str() : nullptr);
    // Nothing went where the environment points.
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((Decoy() + L"\\*").c_str(), &found);
    int entries = 0;
    if (find != INVALID_HANDLE_VALUE) {
        do {
            entries += wcscmp(found.cFileName, L".") != 0 && wcscmp(found.cFileName, L"..") != 0 ? 1 : 0;
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    EXPECT_EQ(0, entries) << "something was written where APPDATA points";
    RemoveTree(Decoy());
    if (!keep_) {
        RemoveTree(folder);
    }
}

// Swaps the last three characters, so "kowrel.exe" gives "kowrel.ini"; the path must end in a
// three-letter extension.
std::wstring IniOf(const std::wstring& exe)
{
    return exe.substr(0, exe.size() - 3) + L"ini";
}

// The caller must check started, and must call Finish to have the handles closed.
CProcess Launch(const std::wstring& exe, bool suspended)
{
    CProcess run;
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    // Wine's CreateProcessW now and then fails with ERROR_INTERNAL_ERROR on a loaded machine (the
    // new process ended before Wine had it started; about one start in a thousand when starts and
    // kills follow one another during parallel builds). The next try starts it.
    for (int attempt = 0; attempt < 3 && !run.started; ++attempt) {
        // CreateProcessW may write into its command line, so each try gets a fresh, writable copy.
        std::wstring command = L"\"" + exe + L"\"";
        run.started = CreateProcessW(exe.c_str(), &command[0], nullptr, nullptr, FALSE,
                                     suspended ? CREATE_SUSPENDED : 0, nullptr, FolderOf(exe).c_str(), &si,
                                     &run.pi) != FALSE;
        if (!run.started && GetLastError() != ERROR_INTERNAL_ERROR) {
            break;
        }
    }
    return run;
}

// The temporary file's name depends on the process id, known only once the process exists.
// Starting it suspended lets a folder take that name before the program runs a single line; no
// file can then be created there.
CProcess LaunchBlockingSaves(const std::wstring& exe, const std::wstring& file)
{
    CProcess run = Launch(exe, true);
    if (run.started) {
        EXPECT_TRUE(CreateDirectoryW(SaveTemporaryOf(file, run.pi.dwProcessId).c_str(), nullptr));
        ResumeThread(run.pi.hThread);
    }
    return run;
}

// Gives bare names without their folder; matching folders are listed too.
std::vector<std::wstring> SaveLeftovers(const std::wstring& file)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((file + L".tmp-kowrel*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            names.push_back(found.cFileName);
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    return names;
}

// Returns 259 both for a run that never started and for one killed at the timeout; the 99 given to
// TerminateProcess is not passed on. Clearing started makes a second call harmless, as the handles
// are closed by then.
DWORD Finish(CProcess& run, DWORD timeoutMs)
{
    if (!run.started) {
        return 259;
    }
    DWORD code = 259;
    if (WaitForSingleObject(run.pi.hProcess, timeoutMs) == WAIT_OBJECT_0) {
        GetExitCodeProcess(run.pi.hProcess, &code);
    } else {
        TerminateProcess(run.pi.hProcess, 99);
        WaitForSingleObject(run.pi.hProcess, 5000);
    }
    CloseHandle(run.pi.hThread);
    CloseHandle(run.pi.hProcess);
    run.started = false;
    return code;
}

namespace {

// Carries the search and its result through the single LPARAM that EnumWindows hands to its
// callback.
struct CFound {
    DWORD pid;
    const wchar_t* cls;
    std::vector<HWND> windows;
};

} // namespace

// Visible top-level windows of a class (and of a process when pid is not 0).
std::vector<HWND> WindowsOf(const wchar_t* cls, DWORD pid)
{
    CFound found = {pid, cls, {}};
    EnumWindows([](HWND window, LPARAM data) -> BOOL {
        CFound* f = reinterpret_cast<CFound*>(data);
        // Longer class names are cut to 31 characters, so a longer cls would match nothing.
        wchar_t name[32] = L"";
        GetClassNameW(window, name, 32);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (wcscmp(name, f->cls) == 0 && IsWindowVisible(window) && (f->pid == 0 || owner == f->pid)) {
            f->windows.push_back(window);
        }
        return TRUE;
    }, reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

// Every standard dialog has the class #32770; IsPanel picks the panels out of them.
std::vector<HWND> Panels(DWORD pid)
{
    std::vector<HWND> panels;
    for (HWND window : WindowsOf(L"#32770", pid)) {
        if (IsPanel(window)) {
            panels.push_back(window);
        }
    }
    return panels;
}

// Tests the condition before the clock, so it runs at least once even with a timeout of 0. The
// unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ms. No
// messages are pumped here, so windows of the calling thread are not served meanwhile.
bool WaitUntil(const std::function<bool()>& cond, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (!cond()) {
        if (GetTickCount() - start > timeoutMs) {
            return false;
        }
        Sleep(20);
    }
    return true;
}

HWND WaitPanel(const CProcess& run, DWORD timeoutMs)
{
    HWND panel = nullptr;
    if (!run.started) {
        return nullptr;    // process id 0 would take any process's panel
    }
    WaitUntil([&] {
        const std::vector<HWND> found = Panels(run.pi.dwProcessId);
        panel = found.empty() ? nullptr : found.front();
        return panel != nullptr;
    }, timeoutMs);
    return panel;
}

// A missing key gives "<missing>", which tells it from an empty value. Values longer than 63
// characters come back cut.
std::wstring Value(const std::wstring& ini, const wchar_t* section, const wchar_t* key)
{
    wchar_t text[64] = L"";
    GetPrivateProfileStringW(section, key, L"<missing>", text, 64, ini.c_str());
    return text;
}

// A dialog of the process other than the panel, with a control of the given id somewhere in it.
HWND FindDialogWith(DWORD pid, int id, HWND* control)
{
    for (HWND window : WindowsOf(L"#32770", pid)) {
        struct CSearch {
            int id;
            HWND hit;
        } search = {id, nullptr};
        // EnumChildWindows also visits children of children, so controls on a page inside the
        // dialog are found, which GetDlgItem would miss.
        EnumChildWindows(window, [](HWND child, LPARAM data) -> BOOL {
            CSearch* s = reinterpret_cast<CSearch*>(data);
            if (GetDlgCtrlID(child) == s->id && IsWindowVisible(child)) {
                s->hit = child;
                return FALSE;
            }
            return TRUE;
        }, reinterpret_cast<LPARAM>(&search));
        // A window with IDC_REFERENCE directly in it is taken for the panel and skipped. The
        // caller's control is written only on success.
        if (search.hit && !GetDlgItem(window, IDC_REFERENCE)) {
            *control = search.hit;
            return window;
        }
    }
    return nullptr;
}

// A message box of the process and its text; null when there is none.
HWND MessageOf(DWORD pid, std::wstring* text)
{
    for (HWND window : WindowsOf(L"#32770", pid)) {
        // Only a dialog with a control of this id counts as a message box; text keeps its old
        // content when none is found.
        HWND label = GetDlgItem(window, 0xFFFF);
        if (label && !GetDlgItem(window, IDC_REFERENCE)) {
            *text = WindowText(label);
            return window;
        }
    }
    return nullptr;
}

