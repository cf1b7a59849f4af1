#include "app/panel_identity.h"

namespace {

const wchar_t kPanelProperty[] = L"Kowrel.Panel";

struct CPanelSearch {
    DWORD processId;
    HWND found;
};

// A dialog carrying the mark, whose value is the id of the process that owns the window: a window
// of another program that happened to copy the name does not match.
bool IsMarkedPanel(HWND window, DWORD* owner)
{
    wchar_t name[16] = L"";
    if (!GetClassNameW(window, name, 16) || lstrcmpW(name, L"#32770") != 0) {
        return false;
    }
    *owner = 0;
    GetWindowThreadProcessId(window, owner);
    const HANDLE mark = GetPropW(window, kPanelProperty);
    return mark && static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(mark)) == *owner;
}

BOOL CALLBACK FindPanelWindow(HWND window, LPARAM param)
{
    CPanelSearch* search = reinterpret_cast<CPanelSearch*>(param);
    DWORD owner = 0;
    if (IsMarkedPanel(window, &owner) && (search->processId == 0 || owner == search->processId)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

bool IsPanel(HWND window)
{
    DWORD owner = 0;
    return IsMarkedPanel(window, &owner);
}

void MarkPanel(HWND panel)
{
    SetPropW(panel, kPanelProperty, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(GetCurrentProcessId())));
}

void UnmarkPanel(HWND panel)
{
    RemovePropW(panel, kPanelProperty);
}

HWND FindPanel(DWORD processId)
{
    CPanelSearch search = {processId, nullptr};
    EnumWindows(FindPanelWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
