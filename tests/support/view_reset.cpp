#include "support/view_reset.h"
#include <new>
#include "core/view.h"

void ResetView()
{
    g_view.~CView();
    new (&g_view) CView();
}

void PlaceVertices(int ax, int ay, int bx, int by, int cx, int cy)
{
    g_view.vertex[0].pointX = ax;
    g_view.vertex[0].pointY = ay;
    g_view.vertex[1].pointX = bx;
    g_view.vertex[1].pointY = by;
    g_view.vertex[2].pointX = cx;
    g_view.vertex[2].pointY = cy;
}
