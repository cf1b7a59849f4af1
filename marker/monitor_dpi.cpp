/*
 * Answers which dpi applies at a screen point: the nearest monitor's bounds are looked up in a
 * small table, and a miss is read from the system and kept. Entries the system supplied are
 * dropped when scales may have changed, while overridden ones stay. The table is shared by all the
 * functions here without a lock, so calls must not overlap across threads.
 */
#include "marker/monitor_dpi.h"
#include "core/dpi_scale.h"
#include "screen/monitor_list.h"

namespace {

struct CKnownDpi {
    RECT bounds;
    int dpi;
    bool overridden;
};

CKnownDpi g_known[kMonitorCapacity];
int g_knownCount = 0;

typedef HRESULT(WINAPI* GetDpiForMonitorFn)(HMONITOR, int, UINT*, UINT*);

// shcore's GetDpiForMonitor (Windows 8.1 and later), looked up once.
GetDpiForMonitorFn DpiForMonitor()
{
    static bool looked = false;
    static GetDpiForMonitorFn fn = nullptr;
    if (!looked) {
        // Set before the attempt, so a failed lookup is remembered too and null keeps meaning "use
        // the system dpi".
        looked = true;
        HMODULE shcore = LoadLibraryW(L"shcore.dll");
        if (shcore) {
            fn = reinterpret_cast<GetDpiForMonitorFn>(
                reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
        }
    }
    return fn;
}

int SystemDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : kBaseDpi;
    if (screen) {
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : kBaseDpi;
}

int (*g_reader)(const RECT& bounds) = nullptr;

int ReadDpi(const RECT& bounds)
{
    if (g_reader) {
        return g_reader(bounds);
    }
    const GetDpiForMonitorFn fn = DpiForMonitor();
    if (fn) {
        // Bounds from 1920 to 3840 give x = 2880, well away from the edges shared with
        // neighbouring monitors.
        const POINT centre = {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
        HMONITOR monitor = MonitorFromPoint(centre, MONITOR_DEFAULTTONEAREST);
        UINT x = 0;
        UINT y = 0;
        const int effectiveDpi = 0;    // MDT_EFFECTIVE_DPI
        if (monitor && SUCCEEDED(fn(monitor, effectiveDpi, &x, &y)) && x > 0) {
            return static_cast<int>(x);
        }
    }
    return SystemDpi();
}

CKnownDpi* Known(const RECT& bounds)
{
    for (int i = 0; i < g_knownCount; ++i) {
        if (EqualRect(&g_known[i].bounds, &bounds)) {
            return &g_known[i];
        }
    }
    return nullptr;
}

void Keep(const RECT& bounds, int dpi, bool overridden)
{
    CKnownDpi* known = Known(bounds);
    if (!known) {
        // Starting over from slot 0 keeps the index below within the array.
        if (g_knownCount == kMonitorCapacity) {
            g_knownCount = 0;
        }
        known = &g_known[g_knownCount++];
        known->bounds = bounds;
    }
    known->dpi = dpi;
    known->overridden = overridden;
}

// Keeps the entries for which keep(entry) holds, in their order.
template <class Keep>
void KeepOnly(Keep keep)
{
    int kept = 0;
    for (int i = 0; i < g_knownCount; ++i) {
        if (keep(g_known[i])) {
            // kept never passes i, so the copy is safe in place: of A, B, C with B refused, C
            // moves to slot 1 and the count becomes 2.
            g_known[kept++] = g_known[i];
        }
    }
    g_knownCount = kept;
}

} // namespace

int DpiAtPoint(int x, int y)
{
    const CMonitorList& list = Monitors();
    const int index = NearestMonitor(list, x, y);
    // Without a monitor there are no bounds to file the value under, so it is not kept.
    if (index < 0) {
        return SystemDpi();
    }
    const RECT& bounds = list.monitor[index].bounds;
    if (const CKnownDpi* known = Known(bounds)) {
        return known->dpi;
    }
    const int dpi = ReadDpi(bounds);
    Keep(bounds, dpi, false);
    return dpi;
}

void ForgetMonitorDpis()
{
    KeepOnly([](const CKnownDpi& known) { return known.overridden; });
}

void OverrideMonitorDpi(const RECT& bounds, int dpi)
{
    if (dpi > 0) {
        Keep(bounds, dpi, true);
    } else {
        KeepOnly([&](const CKnownDpi& known) { return !EqualRect(&known.bounds, &bounds); });
    }
}

void SetMonitorDpiReaderForTests(int (*reader)(const RECT& bounds))
{
    // Values already kept still answer; the new reader is asked only for monitors missing from the
    // table, as after ForgetMonitorDpis.
    g_reader = reader;
}
