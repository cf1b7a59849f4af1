#include "screen/capture_exclusion.h"

namespace {

typedef LONG(WINAPI* RtlGetVersionProc)(OSVERSIONINFOW*);
typedef BOOL(WINAPI* SetAffinityProc)(HWND, DWORD);
typedef BOOL(WINAPI* GetAffinityProc)(HWND, DWORD*);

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

SetAffinityProc AffinityFunction()
{
    static bool known = false;
    static SetAffinityProc function = nullptr;
    if (!known) {
        known = true;
        OSVERSIONINFOW version = {};
        SetAffinityProc found = Lookup<SetAffinityProc>(L"user32.dll", "SetWindowDisplayAffinity");
        // Wine reports a Windows version of its choosing and accepts the affinity without
        // leaving anything out of a capture.
        const bool wine = Lookup<FARPROC>(L"ntdll.dll", "wine_get_version") != nullptr;
        if (!wine && ReadRealVersion(&version) &&
            CaptureExclusionSupported(version.dwMajorVersion, version.dwMinorVersion, version.dwBuildNumber,
                                      found != nullptr)) {
            function = found;
        }
    }
    return function;
}

} // namespace

bool CaptureExclusionSupported(DWORD major, DWORD minor, DWORD build, bool functionFound)
{
    (void)minor;
    if (!functionFound) {
        return false;
    }
    return major > 10 || (major == 10 && build >= kFirstExcludingBuild);
}

bool CanExcludeFromCapture()
{
    return AffinityFunction() != nullptr;
}

bool ExcludeFromCapture(HWND window)
{
    SetAffinityProc set = AffinityFunction();
    return set && window && set(window, kExcludeFromCapture) != FALSE;
}

bool IsExcludedFromCapture(HWND window)
{
    if (!AffinityFunction() || !window) {
        return false;
    }
    GetAffinityProc get = Lookup<GetAffinityProc>(L"user32.dll", "GetWindowDisplayAffinity");
    DWORD affinity = 0;
    return get && get(window, &affinity) && affinity == kExcludeFromCapture;
}
