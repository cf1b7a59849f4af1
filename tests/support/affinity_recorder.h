// Capture exclusion as Windows 10 version 2004 and later offers it, under Wine (which refuses it):
// while a recorder lives it stands in for the system's SetWindowDisplayAffinity, accepts every
// window but those it is told to refuse, and records what each window was told last. The windows
// stay in Wine's own captures all the same: tests read what the program does, not the screen.
#pragma once
#include <windows.h>
#include <functional>

class CAffinityRecorder {
public:
    CAffinityRecorder();
    CAffinityRecorder(const CAffinityRecorder&) = delete;
    CAffinityRecorder& operator=(const CAffinityRecorder&) = delete;
    virtual ~CAffinityRecorder();

    // Windows for which refused(window) holds are refused from now on.
    void Refuse(const std::function<bool(HWND)>& refused);
    // The affinity the window was last told and accepted (WDA_NONE when never).
    DWORD Told(HWND window) const;
    // How many times the setter was called, refused calls included.
    int Calls() const;
};

// Tests: the window class of a window, to refuse windows by kind.
bool HasClass(HWND window, const wchar_t* className);
