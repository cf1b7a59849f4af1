// The single global state of Kowrel: every persisted setting and the twelve marker records.
#pragma once
#include <windows.h>
#include "core/general_settings.h"
#include "core/marker_record.h"

class COptionDlg;
class COptionZenpan;
class COptionIndicate;

// Private messages between the program's own windows.
#define WM_APP_UPDATE        (WM_APP + 0x101)
#define WM_APP_PAGE_CHANGED  (WM_APP + 0x40)

enum {
    kMarkerCount = 12,
    kFirstPlacedMarker = 5,    // markers 5 to 11 are placed by the program
    kLanguageCapacity = 32,
    kPictureFolderCapacity = 260,
};

// markerIndex of each role
enum {
    kModelA = 0, kModelB, kVertexA, kVertexB, kVertexC,
    kIncentre, kCircumcentre, kOrthocentre, kCentroid,
    kExcentreA, kExcentreB, kExcentreC,
};

class CView {
public:
    CView();
    virtual ~CView();

    COLORREF makeIro[16];
    int optionPage;
    CGeneralSettings general;      // rows, decimals, angle unit, temae, reference mode
    unsigned scale;
    bool snap;                     // a released marker settles on the picture's corner or edge
    bool loupe;            // the loupe beside a moved marker's tip
    int loupeZoom;         // its magnification, 2 to 16
    bool outline;                  // the triangle's sides drawn on the screen
    bool circles;                  // its incircle and circumcircle drawn too
    wchar_t language[kLanguageCapacity];  // "Language" as read; empty when the key is missing
    wchar_t pictureFolder[kPictureFolderCapacity];  // where the last picture was saved; empty: none yet
    CTen model[2];
    CTen vertex[3];
    CTen incentre;
    CTen circumcentre;
    CTen orthocentre;
    CTen centroid;
    CTen excentre[3];
};

extern CView g_view;

// The marker record of a markerIndex 0 to 11 (null for any other value).
CTen* TenAt(int markerIndex);

extern HINSTANCE g_hInstance;
extern wchar_t g_productName[100];
extern HWND g_hPanel;
extern HWND g_hSettingsDlg;
extern COptionDlg* g_optionDlg;
extern COptionZenpan* g_optionZenpan;
extern COptionIndicate* g_optionIndicate;
extern bool layeredAvailable;
extern bool layeredDesig;
extern int layeredAlpha;
