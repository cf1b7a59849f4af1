#include "loupe/loupe.h"
#include <stdint.h>
#include <string.h>
#include <vector>
#include <wchar.h>
#include "core/dpi_scale.h"
#include "core/loupe_geometry.h"
#include "core/loupe_picture.h"
#include "core/view.h"
#include "screen/capture_exclusion.h"
#include "screen/pixel_bitmap.h"
#include "screen/snap_capture.h"
#include "screen/still_source.h"
#include "core/marker_record.h"
#include "res/resource.h"

namespace {

const wchar_t kLoupeClass[] = L"KowrelLoupe";
const UINT_PTR kLingerTimer = 1;
const UINT_PTR kSettleTimer = 2;
const UINT_PTR kHoldTimer = 3;
const UINT_PTR kLookTimer = 4;
// After a key, where Kowrel's windows and drawing are in captures, the loupe shows a new picture
// once the screen has taken the key's changes (the marker moved, the outline left the square, the
// windows beneath repainted): it looks this often until two looks in a row found the same
// pixels, for at most the limit.
const UINT kLookMilliseconds = 8;
const int kSteadyLooks = 2;
const DWORD kLookLimit = 150;
// A press shows the loupe at the first move, or once held this long: a click does not flash it.
const UINT kHoldMilliseconds = 250;
// Where the loupe just was, the windows below may not have repainted yet: for this long the
// capture leaves that area out, and the loupe captures again once it is over.
const DWORD kStaleMilliseconds = 150;
const uint32_t kFrameColour = 0x505050;
const uint32_t kTextBackground = 0xFFFFFF;
const uint32_t kOffScreen = 0x808080;      // what the square shows beyond the screen

// The one loupe of the program: its window, the two bitmaps it keeps, and what it shows.
class CLoupe {
public:
    CLoupe()
        : hwnd(nullptr), frame(), source(), font(nullptr),
          fontOld(nullptr), ten(nullptr), shown(false), dragging(false), excluding(false), waiting(false),
          waitSince(0), steadyLooks(0), wheelRest(0), fields{0, 0, 0, 0},
          body{0, 0}, screen{0, 0, 0, 0}, placed{0, 0, 0, 0}, vacated{0, 0, 0, 0}, vacatedAt(0), bodyAt{0, 0, 0, 0}, text{},
          dpi(kBaseDpi), layout(LoupeLayoutAt(kBaseDpi))
    {
    }
    virtual ~CLoupe() {}

    HWND hwnd;
    CPixelBitmap frame;      // the whole picture of the window, drawn here and then copied
    CPixelBitmap source;     // the captured screen pixels
    HFONT font;
    HGDIOBJ fontOld;
    CTen* ten;               // the marker whose tip is shown
    bool shown;
    bool dragging;
    bool excluding;          // Kowrel is left out of captures while the loupe is up
    bool waiting;            // a picture after a key waits for the screen to take the key
    DWORD waitSince;         // since the first key it waits for
    int steadyLooks;         // looks in a row that found the square unchanged
    std::vector<uint32_t> lastLook;
    int wheelRest;           // wheel delta short of a whole notch
    RECT fields;             // the panel's value fields, read when the loupe appears
    SIZE body;               // the marker window's size
    RECT screen;             // the virtual screen
    RECT placed;             // where the window is
    RECT vacated;            // where it was lately, until the screen there is repainted
    DWORD vacatedAt;
    RECT bodyAt;             // the marker window at the last capture
    wchar_t text[kLoupeTextCapacity];
    int dpi;                 // the scale of the shown tip's monitor, which the sizes are for
    CLoupeLayout layout;
};

CLoupe g_loupe;

void ReleaseResources(CLoupe& l)
{
    if (l.frame.dc && l.fontOld) {
        SelectObject(l.frame.dc, l.fontOld);
    }
    if (l.font) {
        DeleteObject(l.font);
    }
    l.font = nullptr;
    l.fontOld = nullptr;
    FreePixelBitmap(&l.frame);
    FreePixelBitmap(&l.source);
}

// The window left rect: what lies below may show the loupe for a moment.
void Vacate(CLoupe& l, const RECT& rect)
{
    const DWORD now = GetTickCount();
    if (now - l.vacatedAt < kStaleMilliseconds && !IsRectEmpty(&l.vacated)) {
        UnionRect(&l.vacated, &l.vacated, &rect);
    } else {
        l.vacated = rect;
    }
    l.vacatedAt = now;
}

// The loupe is up: where the system can, Kowrel stays out of what it shows until it goes. A
// frozen screen's still holds nothing of Kowrel.
void BeginMoment(CLoupe& l)
{
    if (!l.excluding && !ScreenIsStill()) {
        l.excluding = true;
        BeginCaptureExclusion();
    }
}

// Captures and the outline as they were before the loupe came up.
void EndMoment(CLoupe& l)
{
    LeaveAreaToPicture(kAsideForLoupe, nullptr, true);
    if (l.excluding) {
        l.excluding = false;
        EndCaptureExclusion();
    }
}

void StopWaiting(CLoupe& l)
{
    if (l.hwnd) {
        KillTimer(l.hwnd, kLookTimer);
    }
    l.waiting = false;
    l.waitSince = 0;
    l.lastLook.clear();
}

void Hide(CLoupe& l)
{
    StopWaiting(l);
    if (l.hwnd) {
        KillTimer(l.hwnd, kLingerTimer);
        KillTimer(l.hwnd, kSettleTimer);
        KillTimer(l.hwnd, kHoldTimer);
        if (l.shown) {
            ShowWindow(l.hwnd, SW_HIDE);
            Vacate(l, l.placed);
        }
    }
    l.shown = false;
    if (!l.dragging) {
        EndMoment(l);
    }
}

void Refresh(CLoupe& l, CTen& ten);
void TakeLook(CLoupe& l);

// The drag is over; the loupe goes with it (Hide ends the moment).
void EndDragMoment(CLoupe& l)
{
    l.dragging = false;
}

LRESULT CALLBACK LoupeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CLoupe& l = g_loupe;
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        if (dc && l.frame.dc && window == l.hwnd) {
            BitBlt(dc, 0, 0, l.layout.width, l.layout.height, l.frame.dc, 0, 0, SRCCOPY);
        }
        EndPaint(window, &ps);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kLingerTimer && window == l.hwnd) {
            KillTimer(window, kLingerTimer);
            if (!l.dragging) {
                Hide(l);
            }
        } else if (wParam == kHoldTimer && window == l.hwnd) {
            KillTimer(window, kHoldTimer);
            if (l.dragging && l.ten) {
                Refresh(l, *l.ten);
            }
        } else if (wParam == kSettleTimer && window == l.hwnd) {
            KillTimer(window, kSettleTimer);
            if (l.shown && l.ten && !l.waiting) {
                Refresh(l, *l.ten);
            }
        } else if (wParam == kLookTimer && window == l.hwnd) {
            TakeLook(l);
        }
        return 0;
    case WM_DESTROY:
        if (window == l.hwnd) {
            StopWaiting(l);
            ReleaseResources(l);
            l.hwnd = nullptr;
            l.shown = false;
            EndDragMoment(l);
            EndMoment(l);
            l.ten = nullptr;
        }
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The picture, the captured pixels and the font for the sizes at a scale.
bool MakePictures(CLoupe& l, int dpi)
{
    ReleaseResources(l);
    l.dpi = dpi;
    l.layout = LoupeLayoutAt(dpi);
    if (!MakePixelBitmap(l.layout.width, l.layout.height, &l.frame) ||
        !MakePixelBitmap(l.layout.sourceSide, l.layout.sourceSide, &l.source)) {
        ReleaseResources(l);
        return false;
    }
    l.font = CreateFontW(-l.layout.fontPixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                         L"MS UI Gothic");
    if (l.font) {
        l.fontOld = SelectObject(l.frame.dc, l.font);
    }
    SetBkMode(l.frame.dc, TRANSPARENT);
    SetTextColor(l.frame.dc, RGB(0, 0, 0));
    l.text[0] = L'\0';
    return true;
}

// The tip went onto a monitor of another scale: the loupe takes that scale's sizes.
bool FollowScale(CLoupe& l, const CTen& ten)
{
    if (ten.dpi == l.dpi && l.frame.bits) {
        return true;
    }
    if (!MakePictures(l, ten.dpi)) {
        return false;
    }
    SetWindowPos(l.hwnd, nullptr, 0, 0, l.layout.width, l.layout.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

// The loupe's window, made on first use and owned like the marker (it goes with the panel).
bool EnsureWindow(CLoupe& l, const CTen& ten)
{
    if (l.hwnd) {
        return true;
    }
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = LoupeProc;
        wc.hInstance = g_hInstance;
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));    // IDC_ARROW
        wc.lpszClassName = kLoupeClass;
        registered = RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
        if (!registered) {
            return false;
        }
    }
    if (!MakePictures(l, ten.dpi)) {
        return false;
    }
    HWND owner = GetWindow(ten.hwnd, GW_OWNER);
    // Layered and transparent together take the window out of hit testing everywhere: a click on
    // it reaches whatever lies beneath, another program's window too. It is drawn opaque.
    l.hwnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TRANSPARENT,
                             kLoupeClass, L"", WS_POPUP, 0, 0, l.layout.width, l.layout.height, owner, nullptr,
                             g_hInstance, nullptr);
    if (!l.hwnd) {
        ReleaseResources(l);
        return false;
    }
    SetLayeredWindowAttributes(l.hwnd, 0, 255, LWA_ALPHA);
    FollowCaptureExclusion(l.hwnd);
    l.shown = false;
    return true;
}

RECT ScreenRectOf(HWND window)
{
    RECT r = {0, 0, 0, 0};
    if (window) {
        GetWindowRect(window, &r);
    }
    return r;
}

// The union of the panel's value fields on the screen, empty when the panel is not shown.
RECT PanelFields()
{
    RECT all = {0, 0, 0, 0};
    if (!g_hPanel || !IsWindowVisible(g_hPanel) || IsIconic(g_hPanel)) {
        return all;
    }
    for (int row = 0; row < kRowCount; ++row) {
        HWND field = GetDlgItem(g_hPanel, IDC_VALUE_FIRST + row);
        if (field && IsWindowVisible(field)) {
            const RECT r = ScreenRectOf(field);
            UnionRect(&all, &all, &r);
        }
    }
    return all;
}

RECT MonitorOf(const CLoupe& l, POINT p)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    HMONITOR monitor = MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST);
    if (monitor && GetMonitorInfoW(monitor, &info)) {
        return info.rcMonitor;
    }
    return l.screen;
}

// What does not change while the loupe stays up: the panel, the marker's size, the screen.
void ReadSurroundings(CLoupe& l, CTen& ten)
{
    l.ten = &ten;
    l.fields = PanelFields();
    const RECT window = ScreenRectOf(ten.hwnd);
    l.body.cx = window.right - window.left;
    l.body.cy = window.bottom - window.top;
    l.screen.left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    l.screen.top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    l.screen.right = l.screen.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    l.screen.bottom = l.screen.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
}

// Pixels of the captured area that lie in rect become the plain grey.
void Blank(CLoupe& l, const RECT& source, const RECT& rect)
{
    RECT part;
    if (!IntersectRect(&part, &source, &rect)) {
        return;
    }
    GdiFlush();
    for (int y = part.top; y < part.bottom; ++y) {
        for (int x = part.left; x < part.right; ++x) {
            l.source.bits[(y - source.top) * l.layout.sourceSide + (x - source.left)] = kOffScreen;
        }
    }
}

// The screen pixels of the area into the source bitmap; beyond the screen a plain grey.
void Capture(CLoupe& l, const RECT& source, int side)
{
    RECT on;
    if (!IntersectRect(&on, &source, &l.screen) || !EqualRect(&on, &source)) {
        GdiFlush();
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                l.source.bits[y * l.layout.sourceSide + x] = kOffScreen;
            }
        }
    }
    if (IsRectEmpty(&on)) {
        return;
    }
    // A frozen screen: the still itself, which holds nothing of Kowrel.
    const int stride = l.layout.sourceSide;
    if (ReadStill(on, l.source.bits + (on.top - source.top) * stride + (on.left - source.left), stride)) {
        return;
    }
    HDC screen = GetDC(nullptr);
    if (screen) {
        // CAPTUREBLT: other programs' layered (translucent) windows are part of the picture, as
        // the user sees it, as for snapping and the picture.
        BitBlt(l.source.dc, on.left - source.left, on.top - source.top, on.right - on.left, on.bottom - on.top,
               screen, on.left, on.top, SRCCOPY | CAPTUREBLT);
        ReleaseDC(nullptr, screen);
    }
}

void FillFrame(CLoupe& l, int left, int top, int right, int bottom, uint32_t colour)
{
    for (int y = top; y < bottom; ++y) {
        uint32_t* row = l.frame.bits + y * l.layout.width;
        for (int x = left; x < right; ++x) {
            row[x] = colour;
        }
    }
}

// The whole picture: frame, magnified square, colour swatch and the line of text.
void Draw(CLoupe& l, const CTen& ten, const CLoupeGrid& grid)
{
    GdiFlush();
    const CLoupeLayout& z = l.layout;
    const int stride = z.sourceSide;
    const int textTop = z.border + z.view + z.border;
    const int space = ScaleByDpi(3, l.dpi, kBaseDpi);
    const uint32_t tip = l.source.bits[grid.before * stride + grid.before] & 0xFFFFFF;
    FillFrame(l, 0, 0, z.width, z.height, kFrameColour);
    RenderLoupeSquare(l.source.bits, stride, grid, l.frame.bits, z.width, z.border, z.border);
    FillFrame(l, z.border, textTop, z.width - z.border, textTop + z.textHeight, kTextBackground);
    const int swatchTop = textTop + (z.textHeight - z.swatchSide) / 2;
    const int swatchLeft = z.border + space;
    FillFrame(l, swatchLeft, swatchTop, swatchLeft + z.swatchSide, swatchTop + z.swatchSide, kFrameColour);
    FillFrame(l, swatchLeft + 1, swatchTop + 1, swatchLeft + z.swatchSide - 1, swatchTop + z.swatchSide - 1, tip);

    wchar_t text[kLoupeTextCapacity];
    LoupeText(ten.pointX, ten.pointY, ColourFromPixel(tip), text, kLoupeTextCapacity);
    RECT line = {swatchLeft + z.swatchSide + space, textTop, z.width - z.border, textTop + z.textHeight};
    DrawTextW(l.frame.dc, text, -1, &line, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    if (wcscmp(text, l.text) != 0) {
        wcscpy_s(l.text, kLoupeTextCapacity, text);
        SetWindowTextW(l.hwnd, text);
    }
}

// Whether the outline's pixels can be in what the loupe captures: it then leaves the square.
bool OutlineInCaptures()
{
    return !LeftOutOfCaptures(DrawingWindowForCaptures());
}

// Where the loupe goes for the tip and what it shows there.
CLoupeScene SceneFor(const CLoupe& l, const CTen& ten, const CLoupeGrid& grid)
{
    CLoupeScene scene;
    scene.tip.x = ten.pointX;
    scene.tip.y = ten.pointY;
    scene.muki = ten.muki;
    scene.source = LoupeSourceRect(ten.pointX, ten.pointY, grid);
    scene.monitor = MonitorOf(l, scene.tip);
    scene.fields = l.fields;
    scene.body.left = ten.pointX - ten.tipX;
    scene.body.top = ten.pointY - ten.tipY;
    scene.body.right = scene.body.left + l.body.cx;
    scene.body.bottom = scene.body.top + l.body.cy;
    scene.size.cx = l.layout.width;
    scene.size.cy = l.layout.height;
    return scene;
}

// Moves a shown loupe to its place; a hidden one is shown there only with a picture.
void MoveTo(CLoupe& l, const RECT& at, bool show)
{
    if (!l.shown) {
        if (!show) {
            return;
        }
        SetWindowPos(l.hwnd, HWND_TOPMOST, at.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        l.shown = true;
    } else if (!EqualRect(&at, &l.placed)) {
        SetWindowPos(l.hwnd, nullptr, at.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Vacate(l, l.placed);
    }
    l.placed = at;
}

// After a key the loupe shows nothing of Kowrel: what its windows show in the square is the plain grey.
void BlankOwn(CLoupe& l, const RECT& source)
{
    const int width = source.right - source.left;
    const int height = source.bottom - source.top;
    std::vector<unsigned char> own(static_cast<size_t>(width) * height, 0);
    MarkOwnPixels(source, own.data());
    GdiFlush();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (own[static_cast<size_t>(y) * width + x]) {
                l.source.bits[y * l.layout.sourceSide + x] = kOffScreen;
            }
        }
    }
}

// The captured pixels become the picture: what Kowrel may show in them is left out, then the
// loupe is drawn and shown.
void ShowCaptured(CLoupe& l, CTen& ten, const CLoupeScene& scene, const CLoupeGrid& grid, const RECT& at)
{
    // The still of a frozen screen shows nothing of Kowrel and does not lag.
    const bool still = ScreenIsStill();
    const bool loupeInCaptures = !still && !LeftOutOfCaptures(l.hwnd);
    // The loupe never shows itself: not where it is (only when the monitor is too small to keep
    // it off the area), nor where it was a moment ago.
    if (loupeInCaptures) {
        Blank(l, scene.source, at);
        if (GetTickCount() - l.vacatedAt < kStaleMilliseconds && RectsOverlap(l.vacated, scene.source)) {
            Blank(l, scene.source, l.vacated);
            SetTimer(l.hwnd, kSettleTimer, kStaleMilliseconds, nullptr);
        }
    }
    // Where the marker was, the window beneath may not have repainted yet (a scaled marker's
    // body lies right beside its tip): once it has, the loupe captures again.
    if (!still && !LeftOutOfCaptures(ten.hwnd) && !EqualRect(&l.bodyAt, &scene.body) &&
        RectsOverlap(l.bodyAt, scene.source)) {
        SetTimer(l.hwnd, kSettleTimer, kStaleMilliseconds, nullptr);
    }
    l.bodyAt = scene.body;
    if (!l.dragging && !still) {
        BlankOwn(l, scene.source);
    }
    Draw(l, ten, grid);
    MoveTo(l, at, true);
    HDC dc = GetDC(l.hwnd);
    if (dc) {
        BitBlt(dc, 0, 0, l.layout.width, l.layout.height, l.frame.dc, 0, 0, SRCCOPY);
        ReleaseDC(l.hwnd, dc);
    }
}

// The loupe takes up the marker's tip at the scale of its monitor; false when it cannot.
bool TakeUp(CLoupe& l, CTen& ten, CLoupeGrid* grid, CLoupeScene* scene)
{
    if (!l.hwnd || !ten.hwnd) {
        return false;
    }
    l.ten = &ten;
    if (!FollowScale(l, ten)) {
        return false;
    }
    *grid = LoupeGridAt(g_view.loupeZoom, l.dpi);
    *scene = SceneFor(l, ten, *grid);
    return true;
}

// Places the loupe beside the tip, then captures and draws what it shows. The window moves
// first, so that the capture never finds it where it was.
void Refresh(CLoupe& l, CTen& ten)
{
    CLoupeGrid grid;
    CLoupeScene scene;
    if (!TakeUp(l, ten, &grid, &scene)) {
        return;
    }
    const RECT at = PlaceLoupe(scene);
    MoveTo(l, at, true);
    if (OutlineInCaptures() && !ScreenIsStill()) {
        // The outline leaves the square to the picture while the loupe shows it.
        LeaveAreaToPicture(kAsideForLoupe, &scene.source, true);
    }
    Capture(l, scene.source, grid.side);
    ShowCaptured(l, ten, scene, grid, at);
}

// Whether what a key changed may still show in a capture taken now: the marker moved, or the
// outline is to leave the square, where the system does not leave them out.
bool ScreenMayLag(const CTen& ten)
{
    if (ScreenIsStill()) {
        return false;
    }
    HWND drawing = DrawingWindowForCaptures();
    return !LeftOutOfCaptures(ten.hwnd) || (drawing && IsWindowVisible(drawing) && OutlineInCaptures());
}

// After a key: the loupe moves beside the new tip at once, and shows the picture there once the
// screen has taken the key (TakeLook); until then it keeps what it showed.
void RefreshAfterKey(CLoupe& l, CTen& ten)
{
    CLoupeGrid grid;
    CLoupeScene scene;
    if (!TakeUp(l, ten, &grid, &scene)) {
        return;
    }
    MoveTo(l, PlaceLoupe(scene), false);
    if (OutlineInCaptures()) {
        LeaveAreaToPicture(kAsideForLoupe, &scene.source, true);
    }
    if (!l.waiting) {
        l.waiting = true;
        l.waitSince = GetTickCount();
    }
    l.steadyLooks = 0;
    l.lastLook.clear();
    SetTimer(l.hwnd, kLookTimer, kLookMilliseconds, nullptr);
}

// One look at the square while a picture after a key waits: shown once two looks in a row
// found it unchanged, or when the wait is over (a picture beneath that keeps changing).
void TakeLook(CLoupe& l)
{
    if (!l.waiting || !l.ten || !l.ten->hwnd || !l.hwnd) {
        StopWaiting(l);
        return;
    }
    CTen& ten = *l.ten;
    const CLoupeGrid grid = LoupeGridAt(g_view.loupeZoom, l.dpi);
    const CLoupeScene scene = SceneFor(l, ten, grid);
    Capture(l, scene.source, grid.side);
    GdiFlush();
    std::vector<uint32_t> look(static_cast<size_t>(grid.side) * grid.side);
    for (int y = 0; y < grid.side; ++y) {
        for (int x = 0; x < grid.side; ++x) {
            look[static_cast<size_t>(y) * grid.side + x] = l.source.bits[y * l.layout.sourceSide + x];
        }
    }
    l.steadyLooks = !l.lastLook.empty() && look == l.lastLook ? l.steadyLooks + 1 : 0;
    l.lastLook.swap(look);
    if (l.steadyLooks < kSteadyLooks && GetTickCount() - l.waitSince < kLookLimit) {
        return;
    }
    StopWaiting(l);
    ShowCaptured(l, ten, scene, grid, PlaceLoupe(scene));
}

bool IsUserPlaced(const CTen& ten)
{
    return ten.markerIndex >= kModelA && ten.markerIndex <= kVertexC;
}

// Shown for a moment: after a key, unless a drag holds it.
void ShowLingering(CLoupe& l, CTen& ten)
{
    if (!EnsureWindow(l, ten)) {
        if (!l.dragging && !l.shown) {
            EndMoment(l);
        }
        return;
    }
    if (l.dragging) {
        Refresh(l, ten);
        return;
    }
    ReadSurroundings(l, ten);
    SetTimer(l.hwnd, kLingerTimer, kLoupeLinger, nullptr);
    BeginMoment(l);
    if (ScreenMayLag(ten)) {
        RefreshAfterKey(l, ten);
    } else {
        Refresh(l, ten);
    }
}

} // namespace

void LoupeDragBegin(CTen& ten)
{
    CLoupe& l = g_loupe;
    if (!g_view.loupe || !ten.hwnd || !EnsureWindow(l, ten)) {
        return;
    }
    KillTimer(l.hwnd, kLingerTimer);
    StopWaiting(l);
    l.dragging = true;
    // Where the system can, Kowrel stays out of what the loupe shows, for this drag only.
    BeginMoment(l);
    l.wheelRest = 0;
    ReadSurroundings(l, ten);
    if (l.shown) {
        Refresh(l, ten);
    } else {
        SetTimer(l.hwnd, kHoldTimer, kHoldMilliseconds, nullptr);
    }
}

void LoupeDragEnd(CTen& ten)
{
    CLoupe& l = g_loupe;
    if (!l.dragging || l.ten != &ten) {
        return;
    }
    EndDragMoment(l);
    Hide(l);
}

void LoupeWillFollow(CTen& ten, int x, int y)
{
    CLoupe& l = g_loupe;
    if (g_view.loupe && l.dragging && l.ten == &ten && l.shown && OutlineInCaptures() && !ScreenIsStill()) {
        const RECT source = LoupeSourceRect(x, y, LoupeGridAt(g_view.loupeZoom, l.dpi));
        LeaveAreaToPicture(kAsideForLoupe, &source, false);
    }
}

void LoupeWillNudge(CTen& ten, int x, int y)
{
    CLoupe& l = g_loupe;
    if (!g_view.loupe || !ten.hwnd || l.dragging || !IsUserPlaced(ten)) {
        return;
    }
    BeginMoment(l);
    if (OutlineInCaptures()) {
        const RECT source = LoupeSourceRect(x, y, LoupeGridAt(g_view.loupeZoom, ten.dpi));
        LeaveAreaToPicture(kAsideForLoupe, &source, false);
    }
}

void LoupeFollow(CTen& ten)
{
    CLoupe& l = g_loupe;
    if (g_view.loupe && l.dragging && l.ten == &ten) {
        KillTimer(l.hwnd, kHoldTimer);
        Refresh(l, ten);
    }
}

void LoupeNudged(CTen& ten)
{
    if (g_view.loupe && ten.hwnd) {
        ShowLingering(g_loupe, ten);
    }
}

bool LoupeWheel(CTen& ten, int delta)
{
    CLoupe& l = g_loupe;
    if (!g_view.loupe || !l.dragging || l.ten != &ten) {
        return false;
    }
    l.wheelRest += delta;
    const int notches = TakeWheelNotches(&l.wheelRest);
    const int zoom = StepLoupeZoom(g_view.loupeZoom, notches);
    if (zoom != g_view.loupeZoom) {
        g_view.loupeZoom = zoom;
        Refresh(l, ten);
    }
    return true;
}

bool LoupeZoomKey(CTen& ten, int steps)
{
    if (!g_view.loupe || !ten.hwnd || !IsUserPlaced(ten)) {
        return false;
    }
    g_view.loupeZoom = StepLoupeZoom(g_view.loupeZoom, steps);
    ShowLingering(g_loupe, ten);
    return true;
}

void HideLoupe()
{
    CLoupe& l = g_loupe;
    EndDragMoment(l);
    Hide(l);
}

HWND LoupeWindow()
{
    return g_loupe.hwnd;
}

bool LoupePixel(int x, int y, COLORREF* colour)
{
    const CLoupe& l = g_loupe;
    if (!l.frame.bits || x < 0 || y < 0 || x >= l.layout.width || y >= l.layout.height) {
        return false;
    }
    GdiFlush();
    *colour = ColourFromPixel(l.frame.bits[y * l.layout.width + x] & 0xFFFFFF);
    return true;
}
