/*
 * Fits a settings page into the space its tab control leaves beside the tabs, and fills the page's
 * background when it paints.
 */
#include "options/page_placement.h"
#include <commctrl.h>

void PlacePage(HWND tab, HWND page)
{
    RECT tabWindow;
    GetWindowRect(tab, &tabWindow);
    POINT corner = {tabWindow.left, tabWindow.top};
    ScreenToClient(GetParent(page), &corner);
    RECT area;
    GetClientRect(tab, &area);
    // MoveWindow takes a child's position in its parent's client coordinates, so the rectangle is
    // shifted there before TCM_ADJUSTRECT cuts off the tabs.
    OffsetRect(&area, corner.x, corner.y);
    SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    const LONG_PTR style = GetWindowLongPtrW(tab, GWL_STYLE);
    if (!(style & TCS_VERTICAL)) {
        if (style & TCS_BOTTOM) {
            area.bottom += 2;
        } else {
            area.top += 2;
        }
    }
    MoveWindow(page, area.left, area.top, area.right - area.left, area.bottom - area.top, FALSE);
}

void PaintPage(HWND page)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(page, &paint);
    RECT client;
    GetClientRect(page, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    EndPaint(page, &paint);
}
