/*
 * Sends the program's affinity calls into state shared by the whole process: the constructor
 * clears it before installing RecordAffinity, and the destructor uninstalls that first. Because
 * the recorders own no state themselves, a second one created while another lives wipes the first
 * one's records.
 */
#include "support/affinity_recorder.h"
#include <map>
#include <wchar.h>
#include "screen/capture_exclusion.h"

namespace {

std::map<HWND, DWORD> g_told;
std::function<bool(HWND)> g_refused;
int g_calls = 0;

BOOL WINAPI RecordAffinity(HWND window, DWORD affinity)
{
    ++g_calls;
    // A refused call is counted but leaves the window's last accepted value in place, so Told
    // still returns that.
    if (g_refused && g_refused(window)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    g_told[window] = affinity;
    return TRUE;
}

} // namespace

CAffinityRecorder::CAffinityRecorder()
{
    g_told.clear();
    g_refused = nullptr;
    g_calls = 0;
    SetAffinitySetterForTests(RecordAffinity);
}

CAffinityRecorder::~CAffinityRecorder()
{
    SetAffinitySetterForTests(nullptr);
    g_refused = nullptr;
    g_told.clear();
}

void CAffinityRecorder::Refuse(const std::function<bool(HWND)>& refused)
{
    g_refused = refused;
}

DWORD CAffinityRecorder::Told(HWND window) const
{
    const auto found = g_told.find(window);
    return found == g_told.end() ? static_cast<DWORD>(kAffinityNone) : found->second;
}

int CAffinityRecorder::Calls() const
{
    return g_calls;
}

bool HasClass(HWND window, const wchar_t* className)
{
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return wcscmp(name, className) == 0;
}
