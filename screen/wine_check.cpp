/*
 * The static's initializer probes ntdll on the first call; later calls reuse its answer.
 */
#include "screen/wine_check.h"
#include <windows.h>

bool RunningUnderWine()
{
    static const bool wine = [] {
        HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return wine;
}
