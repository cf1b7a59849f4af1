/*
 * Builds the monitor list on demand and keeps it, with its bounding box, until it is forgotten.
 * ReadMonitors enumerates through CollectMonitor into a local CCollect, falls back to the primary
 * screen's metrics when nothing was collected, then stores list, box and flag together. Monitors
 * and DesktopRect both go through the flag, so the next call of either one refreshes a forgotten
 * list.
 */
#include "screen/monitor_list.h"

namespace {

bool g_known = false;
// A second name for g_desktop, so each reading also changes what users of g_desktop see.
CMonitorList& g_list = g_desktop;
RECT g_box = {0, 0, 0, 0};

struct CCollect {
    CMonitorList list;
    bool primarySeen;
};

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    CCollect& collect = *reinterpret_cast<CCollect*>(data);
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info)) {
        return TRUE;
    }
    // AddMonitor may leave the count as it was; only a grown count shows that monitor[before] is
    // this monitor.
    const int before = collect.list.count;
    AddMonitor(collect.list, info.rcMonitor, info.rcWork);
    if (collect.list.count > before && (info.dwFlags & MONITORINFOF_PRIMARY) && !collect.primarySeen) {
        // The primary goes first: ties between monitors go to it.
        const CMonitor primary = collect.list.monitor[before];
        // Moves the earlier entries up by one and keeps their order: with before = 2, A B P
        // becomes P A B.
        for (int i = before; i > 0; --i) {
            collect.list.monitor[i] = collect.list.monitor[i - 1];
        }
        collect.list.monitor[0] = primary;
        collect.primarySeen = true;
    }
    return TRUE;
}

// The primary screen alone, for a system that lists no monitor.
CMonitorList PrimaryOnly()
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    RECT work = {0, 0, width, height};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return SingleMonitor(width, height, work);
}

} // namespace

const CMonitorList& ReadMonitors()
{
    CCollect collect = {};
    EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&collect));
    g_list = collect.list.count > 0 ? collect.list : PrimaryOnly();
    if (g_list.count == 0) {
        const RECT none = {0, 0, 1, 1};
        AddMonitor(g_list, none, none);
    }
    g_box = VirtualScreen(g_list);
    g_known = true;
    return g_list;
}

const CMonitorList& Monitors()
{
    return g_known ? g_list : ReadMonitors();
}

const RECT& DesktopRect()
{
    Monitors();
    return g_box;
}

void ForgetMonitors()
{
    g_known = false;
}
