/*
 * Has a second process, kowrel_holder.exe from the test program's own folder, hold a file open.
 * The constructor passes it the path, the sharing mode and the name of an event, then waits for
 * that event; Release ends the process.
 */
#include "support/file_holder.h"

CFileHolder::CFileHolder(const std::wstring& path, bool shareRead)
{
    wchar_t module[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring exe(module, n);
    exe = exe.substr(0, exe.find_last_of(L"\\/") + 1) + L"kowrel_holder.exe";
    const std::wstring eventName = L"KowrelHolder" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                                   std::to_wstring(GetTickCount());
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
    std::wstring command = L"\"" + exe + L"\" \"" + path + L"\" " + (shareRead ? L"read " : L"none ") + eventName;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    if (ready && CreateProcessW(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                &process_)) {
        const HANDLE both[2] = {ready, process_.hProcess};
        // Waiting on the process too ends the wait early if the helper exits without signalling;
        // only the event, at index 0, counts as holding.
        holds_ = WaitForMultipleObjects(2, both, FALSE, 20000) == WAIT_OBJECT_0;
    }
    if (ready) {
        CloseHandle(ready);
    }
}

CFileHolder::~CFileHolder()
{
    Release();
}

void CFileHolder::Release()
{
    if (process_.hProcess) {
        TerminateProcess(process_.hProcess, 0);
        // Termination is asynchronous: the file is let go only once the process has ended.
        WaitForSingleObject(process_.hProcess, 10000);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
        process_ = PROCESS_INFORMATION();
    }
    holds_ = false;
}
