#include "app/outline_on_demand.h"
#include "app/outline_window.h"
#include "core/view.h"

void FollowOutlineSetting()
{
    // The new window takes its place under the markers by itself.
    if (!OutlineWindow() && (g_view.outline || g_view.circles)) {
        CreateOutline();
    }
    UpdateOutline();
}
