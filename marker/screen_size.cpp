/*
 * Serves the size from a static copy guarded by a flag; forgetting clears the flag, not the size.
 */
#include "marker/screen_size.h"

namespace {

bool g_known = false;
SIZE g_size = {0, 0};

} // namespace

SIZE ScreenSize()
{
    if (!g_known) {
        g_size.cx = GetSystemMetrics(SM_CXSCREEN);
        g_size.cy = GetSystemMetrics(SM_CYSCREEN);
        g_known = true;
    }
    return g_size;
}

void ForgetScreenSize()
{
    g_known = false;
}
