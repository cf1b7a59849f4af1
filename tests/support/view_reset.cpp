/*
 * Rebuilds the global view in place, then sets tips, show flags and reference as plain fields, so
 * geometry can be tested at once.
 */
#include "support/view_reset.h"
#include <new>
#include "core/centres.h"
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

void PlaceTriangleWithCentres(int ax, int ay, int bx, int by, int cx, int cy)
{
    // Must come first: the rebuild would wipe the flags, reference and tips set below.
    ResetView();
    for (CTen& ten : g_view.vertex) {
        ten.show = true;
    }
    for (int i = 0; i < kCentreCount; ++i) {
        TenAt(kIncentre + i)->show = true;
    }
    g_view.general.modelRadio = 1;
    g_view.general.unit = 100;
    g_view.scale = 100;
    PlaceVertices(ax, ay, bx, by, cx, cy);
}
