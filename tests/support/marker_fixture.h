// Marker windows in tests: an owner window that records what the markers post to it, and the
// creation and clean-up of the marker windows of g_view's records.
#pragma once
#include <windows.h>
#include <vector>

class CTen;

// A hidden top-level window standing in for the panel.
class CTestOwner {
public:
    CTestOwner();
    virtual ~CTestOwner();

    // Number of WM_APP_UPDATE messages received.
    int updates;
    // wParam and lParam of every WM_COMMAND received, in order.
    std::vector<WPARAM> commands;
    std::vector<LPARAM> commandParams;
    HWND hwnd;

    void Clear();
    bool Received(WORD id) const;
};

// Creates the window of marker `index` of g_view at (x, y) with direction muki, owned by owner.
CTen& CreateMarker(const CTestOwner& owner, int index, int x, int y, int muki, bool shown);
// Destroys every marker window as the panel does at exit, then resets g_view.
void DestroyMarkers();
// The tip position on the screen as the window shows it: window corner plus (tipX, tipY).
POINT WindowTip(const CTen& ten);
// The label centre on the screen (inside the marker's body).
POINT LabelOnScreen(const CTen& ten);
// A marker never becomes the active window: after a click it has the keys through its owner,
// which is the foreground window.
bool MarkerHasTheKeys(HWND marker);
// Whether the marker's shape has a pixel within d of its tip, across and down.
bool ShapeNear(const CTen& ten, int d);
