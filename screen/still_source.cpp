#include "screen/still_source.h"
#include <vector>

namespace {

std::vector<CStillPart> g_parts;

} // namespace

void SetStillParts(const CStillPart* parts, int count)
{
    g_parts.assign(parts, parts + (parts && count > 0 ? count : 0));
}

bool ScreenIsStill()
{
    return !g_parts.empty();
}

bool ReadStill(const RECT& area, uint32_t* dest, int stride)
{
    if (g_parts.empty()) {
        return false;
    }
    // Pictures of the window system's own DIB sections: what GDI still has to draw into them
    // is done first.
    GdiFlush();
    CopyFromStill(g_parts.data(), static_cast<int>(g_parts.size()), area, dest, stride, 0);
    return true;
}
