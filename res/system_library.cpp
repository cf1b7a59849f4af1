#include "res/system_library.h"
#include <string>

void RestrictLibrarySearch()
{
    // SetDefaultDllDirectories is missing on Windows 7 without its update: then the current
    // folder at least leaves the search order.
    typedef BOOL(WINAPI * SetDefaultDirectoriesFn)(DWORD);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const SetDefaultDirectoriesFn setDefault = reinterpret_cast<SetDefaultDirectoriesFn>(
        reinterpret_cast<void (*)()>(kernel ? GetProcAddress(kernel, "SetDefaultDllDirectories") : nullptr));
    if (!setDefault || !setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        SetDllDirectoryW(L"");
    }
}

HMODULE LoadSystemLibrary(const wchar_t* name)
{
    HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module || GetLastError() != ERROR_INVALID_PARAMETER) {
        return module;
    }
    // A system without the search flags: the full path in the system folder.
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return nullptr;
    }
    const std::wstring path = std::wstring(folder) + L"\\" + name;
    return LoadLibraryW(path.c_str());
}

SaveFileNameFn SystemSaveFileName()
{
    static SaveFileNameFn found = nullptr;
    if (!found) {
        HMODULE library = LoadSystemLibrary(L"comdlg32.dll");
        if (library) {
            found = reinterpret_cast<SaveFileNameFn>(
                reinterpret_cast<void (*)()>(GetProcAddress(library, "GetSaveFileNameW")));
        }
    }
    return found;
}
