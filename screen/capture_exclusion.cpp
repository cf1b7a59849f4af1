/*
 * Counts nested moments and, while the count is above zero, asks the system to leave the program's
 * windows out of captures. The first Begin goes through OwnWindows and the drawing window,
 * FollowCaptureExclusion adds later ones, and the last End gives back those in g_affinity, which
 * records only what the setter accepted. Changes pass through Give, which uses the test setter
 * when there is one and otherwise the system's function.
 */
#include "screen/capture_exclusion.h"
#include <map>
#include "screen/own_windows.h"
#include "screen/wine_check.h"

namespace {

typedef LONG(WINAPI* RtlGetVersionProc)(OSVERSIONINFOW*);

const DWORD kFirstExcludingBuild = 19041;

template <typename T>
T Lookup(const wchar_t* module, const char* name)
{
    HMODULE handle = GetModuleHandleW(module);
    if (!handle) {
        return nullptr;
    }
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(handle, name)));
}

// GetVersionEx reports the version the manifest declares; ntdll's RtlGetVersion the real one.
bool ReadRealVersion(OSVERSIONINFOW* version)
{
    RtlGetVersionProc get = Lookup<RtlGetVersionProc>(L"ntdll.dll", "RtlGetVersion");
    if (!get) {
        return false;
    }
    version->dwOSVersionInfoSize = sizeof(*version);
    return get(version) == 0;
}

// The flag is set before the lookup, so a null answer is kept too and later calls do not repeat
// the version check.
CAffinitySetter SystemSetter()
{
    static bool known = false;
    static CAffinitySetter function = nullptr;
    if (!known) {
        known = true;
        OSVERSIONINFOW version = {};
        CAffinitySetter found = Lookup<CAffinitySetter>(L"user32.dll", "SetWindowDisplayAffinity");
        // Wine reports a Windows version of its choosing and refuses the affinity.
        if (!RunningUnderWine() && ReadRealVersion(&version) &&
            CaptureExclusionSupported(version.dwMajorVersion, version.dwMinorVersion, version.dwBuildNumber,
                                      found != nullptr)) {
            function = found;
        }
    }
    return function;
}

CAffinitySetter g_testSetter = nullptr;
HWND g_drawingWindow = nullptr;
int g_moments = 0;
std::map<HWND, DWORD> g_affinity;    // windows left out now, as the system accepted it

CAffinitySetter Setter()
{
    return g_testSetter ? g_testSetter : SystemSetter();
}

// Skips a window already recorded with the wanted affinity, and records a change only when the
// setter accepts it. A refused window keeps its old record, so a later call tries it again.
void Give(HWND window, DWORD affinity)
{
    CAffinitySetter set = Setter();
    if (!set || !window || RecordedAffinity(window) == affinity) {
        return;
    }
    if (set(window, affinity)) {
        if (affinity == kAffinityNone) {
            g_affinity.erase(window);
        } else {
            g_affinity[window] = affinity;
        }
    }
}

} // namespace

bool CaptureExclusionSupported(DWORD major, DWORD minor, DWORD build, bool functionFound)
{
    (void)minor;
    if (!functionFound) {
        return false;
    }
    // 10 with build 19041 passes, 10 with 19040 does not, and 11 passes whatever its build.
    return major > 10 || (major == 10 && build >= kFirstExcludingBuild);
}

bool CanExcludeFromCapture()
{
    return Setter() != nullptr;
}

void BeginCaptureExclusion()
{
    if (g_moments++ > 0) {
        return;
    }
    for (HWND window : OwnWindows()) {
        Give(window, kExcludeFromCapture);
    }
    Give(g_drawingWindow, kExcludeFromCapture);
}

void EndCaptureExclusion()
{
    // An End without a Begin is ignored, so the count never drops below zero.
    if (g_moments == 0 || --g_moments > 0) {
        return;
    }
    // Every window given out, also one no longer counted among Kowrel's (a dialog closing).
    const std::map<HWND, DWORD> given = g_affinity;
    // The loop runs over the copy because Give erases from g_affinity, which would invalidate the
    // iterator in use.
    for (const auto& entry : given) {
        if (IsWindow(entry.first)) {
            Give(entry.first, kAffinityNone);
        }
    }
    // Drops what is left, destroyed windows and refused resets, so that a new window given an old
    // handle value does not inherit its record.
    g_affinity.clear();
}

bool CaptureExclusionActive()
{
    return g_moments > 0;
}

void FollowCaptureExclusion(HWND window)
{
    if (g_moments > 0) {
        Give(window, kExcludeFromCapture);
    }
}

DWORD RecordedAffinity(HWND window)
{
    const auto found = g_affinity.find(window);
    return found == g_affinity.end() ? static_cast<DWORD>(kAffinityNone) : found->second;
}

bool LeftOutOfCaptures(HWND window)
{
    return window && RecordedAffinity(window) == kExcludeFromCapture;
}

void SetDrawingWindowForCaptures(HWND window)
{
    g_drawingWindow = window;
    FollowCaptureExclusion(window);
}

HWND DrawingWindowForCaptures()
{
    return g_drawingWindow;
}

void SetAffinitySetterForTests(CAffinitySetter setter)
{
    g_testSetter = setter;
}
