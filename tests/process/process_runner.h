// Helpers of the tests that start kowrel.exe as a process: copies in folders of their own, the
// user's settings folder they see, their windows found from outside.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

std::wstring FolderOf(const std::wstring& path);
// The folder of the test program (the build tree).
std::wstring BuildFolder();
void PutBytes(const std::wstring& path, const std::string& bytes);
bool Exists(const std::wstring& path);
// Deletes a folder with everything in it.
void RemoveTree(const std::wstring& folder);
// A fresh folder parent\name holding a copy of kowrel.exe; returns the copy's path.
std::wstring FreshProgram(const std::wstring& name, const std::wstring& parent = BuildFolder() + L"\\program-tests");
// The settings file beside a program.
std::wstring IniOf(const std::wstring& exe);

// The user's own settings folder that the started copies see: the roaming application data
// folder redirected in the registry ("User Shell Folders", as folder redirection does), while
// APPDATA in their environment names another folder, which Kowrel must not use.
class CUserFolder {
public:
    // keep: the folder is neither emptied first nor removed at the end (a test in two parts, run on
    // both sides of a change made outside the program).
    explicit CUserFolder(const std::wstring& name, bool keep = false);
    virtual ~CUserFolder();
    std::wstring Ini() const { return folder + L"\\Kowrel\\kowrel.ini"; }
    // Where APPDATA points.
    std::wstring Decoy() const { return folder + L"-environment"; }

    std::wstring folder;

private:
    bool keep_ = false;
    bool hadValue_ = false;
    DWORD type_ = REG_EXPAND_SZ;
    std::wstring value_;
    bool hadEnvironment_ = false;
    std::wstring environment_;
};

struct CProcess {
    PROCESS_INFORMATION pi = {};
    bool started = false;
};

// Starts exe in its own folder (suspended: its main thread waits for ResumeThread).
CProcess Launch(const std::wstring& exe, bool suspended = false);
// Starts exe with a folder in the place of the temporary file its saves of file use, so that
// they fail, for root as well.
CProcess LaunchBlockingSaves(const std::wstring& exe, const std::wstring& file);
// The temporary files of saves of file that are on the disk (of any process, or of earlier versions).
std::vector<std::wstring> SaveLeftovers(const std::wstring& file);
// Waits for the end and gives the exit code; a process still running then is killed (code 259).
DWORD Finish(CProcess& run, DWORD timeoutMs = 15000);
// Visible top-level windows of a class (of one process when pid is not 0).
std::vector<HWND> WindowsOf(const wchar_t* cls, DWORD pid);
// Kowrel panels on the screen (of one process when pid is not 0), live or frozen.
std::vector<HWND> Panels(DWORD pid = 0);
// Polls cond until it holds or timeoutMs has passed; returns cond().
bool WaitUntil(const std::function<bool()>& cond, DWORD timeoutMs);
// The panel of run once it is on the screen; null when it is not within timeoutMs (starts took up to
// 4.5 s while several builds ran).
HWND WaitPanel(const CProcess& run, DWORD timeoutMs = 20000);
// A value of the settings file, "<missing>" when there is none.
std::wstring Value(const std::wstring& ini, const wchar_t* section, const wchar_t* key);
// A dialog of the process other than the panel with a visible control of the given id in it.
HWND FindDialogWith(DWORD pid, int id, HWND* control);
// A message box of the process and its text; null when there is none.
HWND MessageOf(DWORD pid, std::wstring* text);
