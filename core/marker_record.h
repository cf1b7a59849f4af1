// One marker: its position, appearance, persisted settings and the state of its window. The record
// is plain data with the pure rules of its position; the window operations Create and MoveTo are
// defined with the marker windows (marker/marker_lifecycle.cpp).
#pragma once
#include <windows.h>

class CTen {
public:
    CTen();
    virtual ~CTen();

    // Creates the hidden marker window in its shape, owned by the panel, and shows it when asked.
    // On failure hwnd stays null.
    void Create(HWND owner, bool shown);
    // Program placement of markers 5 to 11: stores the point, moves and shows the window, or hides it
    // when the point lies more than 256 pixels off the screen. Sets placed accordingly.
    void MoveTo(int x, int y);
    // Brings a saved position of a user-placed marker into the placement area, with room for the
    // body at the scale dpi.
    void ClampToArea(const RECT& area);
    // Whether the tip may be at (x, y): the reference pair keeps at least 10 pixels apart.
    bool IsFarEnough(int x, int y) const;

    int pointX;
    int pointY;
    COLORREF haikei;
    COLORREF mojiIro;
    int muki;
    CTen* partnerPoint;        // ModelA <-> ModelB; only pointX and pointY are read through it
    CTen* siblingPoints[2];    // the other two vertices, in index order
    bool show;
    int markerIndex;
    wchar_t label[8];
    int labelX;
    int labelY;
    HRGN region;
    HWND hwnd;
    POINT dragCursor;
    POINT dragPoint;
    int tipX;
    int tipY;
    int dpi;                   // the scale of the tip's monitor that the shape was made for
    int dragMode;              // 0 idle, 1 turning, 2 moving
    HCURSOR cursorTurn;
    HCURSOR cursorNo;
    HCURSOR cursorArrow;
    int blinkCount;
    // Markers 5 to 11: the last recompute put this marker on the screen. A centre marker is shown
    // only when it is both wanted (show) and placed.
    bool placed;
};

// Whether a tip at (x, y) lies inside the screen enlarged by 256 pixels on every side
// (left and top inclusive, right and bottom exclusive).
bool IsNearScreen(int x, int y, int screenWidth, int screenHeight);

// The largest distance from the origin that a saved position of a centre marker may have: far
// beyond any screen, and far from the int range, so that window arithmetic on it cannot overflow.
enum { kCentreCoordinateLimit = 1 << 24 };
