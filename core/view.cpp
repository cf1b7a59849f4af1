/*
 * Defines the program's shared state and gives it its starting values. The CView constructor links
 * the reference markers and the vertices to one another, and TenAt turns a marker number into a
 * pointer into g_view, so callers share the one record.
 */
#include "core/view.h"
#include "core/loupe_geometry.h"

CView g_view;

HINSTANCE g_hInstance = nullptr;
wchar_t g_productName[100] = L"";
HWND g_hPanel = nullptr;
HWND g_hSettingsDlg = nullptr;
COptionDlg* g_optionDlg = nullptr;
COptionZenpan* g_optionZenpan = nullptr;
COptionIndicate* g_optionIndicate = nullptr;
bool layeredAvailable = false;
bool layeredDesig = false;
int layeredAlpha = 191;

CView::CView()
    : optionPage(0),
      scale(100),
      snap(false),
      loupe(true),
      loupeZoom(kLoupeZoomDefault),
      outline(true),
      circles(false),
      language{},
      pictureFolder{}
{
    for (COLORREF& c : makeIro) {
        c = RGB(255, 255, 255);
    }
    // These links are addresses inside this very object, so they hold only while it stays where it
    // is.
    model[0].partnerPoint = &model[1];
    model[1].partnerPoint = &model[0];
    vertex[0].siblingPoints[0] = &vertex[1];
    vertex[0].siblingPoints[1] = &vertex[2];
    vertex[1].siblingPoints[0] = &vertex[0];
    vertex[1].siblingPoints[1] = &vertex[2];
    vertex[2].siblingPoints[0] = &vertex[0];
    vertex[2].siblingPoints[1] = &vertex[1];
}

CView::~CView()
{
}

CTen* TenAt(int markerIndex)
{
    // The order must match the markerIndex enum: entry 5, for example, has to be the incentre, the
    // first marker placed by the program.
    CTen* const records[kMarkerCount] = {
        &g_view.model[0], &g_view.model[1],
        &g_view.vertex[0], &g_view.vertex[1], &g_view.vertex[2],
        &g_view.incentre, &g_view.circumcentre, &g_view.orthocentre, &g_view.centroid,
        &g_view.excentre[0], &g_view.excentre[1], &g_view.excentre[2],
    };
    if (markerIndex < 0 || markerIndex >= kMarkerCount) {
        return nullptr;
    }
    return records[markerIndex];
}
