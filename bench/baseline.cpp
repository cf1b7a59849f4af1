// kowrel_baseline: a plain Win32 program that does the visible work of Kowrel's drag step, to
// compare against. Twelve region-shaped topmost popups (two model points, three vertices, seven
// centres), a small panel with nine read-only fields, a reference field with a spinner and a
// menu. Dragging the vertex B popup with the left button moves it with the cursor; every move
// computes the seven values and the seven centres directly, rewrites only the fields whose text
// changed (one SetDlgItemTextW each) and moves only the centres whose pixel changed (one
// SetWindowPos and one UpdateWindow each). The popups have the markers' own shape.
#include <windows.h>
#include <commctrl.h>
#include <math.h>
#include <wchar.h>
#include "core/marker_shape_table.h"

namespace {

const wchar_t kPanelClass[] = L"KowrelBaselinePanel";
const wchar_t kPanelTitle[] = L"Kowrel baseline";
const wchar_t kPopupClass[] = L"KowrelBaselinePopup";

const int kFieldFirst = 1000;    // AB, AC, BC, angle A, B, C, S, r, R
const int kFieldCount = 9;
const int kLabelFirst = 1020;
const int kReferenceField = 1009;
const int kReferenceSpin = 1010;
const int kExitCommand = 106;
const int kTextCapacity = 64;
// Margin in pixels around the screen within which a centre is still placed. PlaceCentre hides one
// beyond it, so on a screen 1280 pixels wide x may run from -256 to 1535.
const int kNearScreen = 256;
// Length given to the distance between the two model points. Their tips start at (100, 100) and
// (200, 100), 100 pixels apart, so one pixel counts as 1.00.
const double kScale = 100.0;

// One popup and its place. The tip's x and y are what dragging and Recompute work with; the
// offsets inside the window come from MakeShape and turn them into a window position. The shown
// flag must follow the window's real visibility, since MovePopup and HidePopup act on it.
struct CPopup {
    HWND hwnd;
    int x;             // tip on the screen
    int y;
    int tipX;          // tip inside the window
    int tipY;
    int labelX;        // label centre inside the window
    int labelY;
    int direction;
    COLORREF colour;
    const wchar_t* label;
    bool shown;
};

// Indexes into g_popups, so the order must match that table's rows. The centres run from
// kFirstCentre, 5, to 11, in the order in which Recompute places them.
enum { kModelA, kModelB, kVertexA, kVertexB, kVertexC, kFirstCentre, kPopupCount = 12 };

// Here shown says which popups CreatePopups puts on the screen; the centres wait until Recompute
// gives them a place. The zero offsets are filled in by MakeShape.
CPopup g_popups[kPopupCount] = {
    {nullptr, 100, 100, 0, 0, 0, 0, 1, RGB(128, 0, 0), L"\u00d7", true},
    {nullptr, 200, 100, 0, 0, 0, 0, 1, RGB(128, 0, 0), L"\u00d7", true},
    {nullptr, 400, 300, 0, 0, 0, 0, 1, RGB(255, 0, 0), L"\uff21", true},
    {nullptr, 700, 300, 0, 0, 0, 0, 1, RGB(255, 0, 0), L"\uff22", true},
    {nullptr, 500, 100, 0, 0, 0, 0, 1, RGB(255, 0, 0), L"\uff23", true},
    {nullptr, 0, 0, 0, 0, 0, 0, 2, RGB(0, 128, 0), L"\uff29", false},
    {nullptr, 0, 0, 0, 0, 0, 0, 2, RGB(0, 128, 0), L"\uff2f", false},
    {nullptr, 0, 0, 0, 0, 0, 0, 2, RGB(0, 128, 0), L"\uff28", false},
    {nullptr, 0, 0, 0, 0, 0, 0, 2, RGB(0, 128, 0), L"\uff27", false},
    {nullptr, 0, 0, 0, 0, 0, 0, 2, RGB(0, 128, 0), L"IA", false},
    {nullptr, 0, 0, 0, 0, 0, 0, 2, RGB(0, 128, 0), L"IB", false},
    {nullptr, 0, 0, 0, 0, 0, 0, 2, RGB(0, 128, 0), L"IC", false},
};

HINSTANCE g_instance = nullptr;
HWND g_panel = nullptr;
HFONT g_font = nullptr;
bool g_panelShown = false;
// The text last written to each field. It starts out empty, as the fields do, so SetField's
// comparison is right from the first call.
wchar_t g_texts[kFieldCount][kTextCapacity];
int g_screenWidth = 0;
int g_screenHeight = 0;
// The cursor and the dragged tip as they were when the button went down. Every move is worked out
// from these two, so clamping at a screen edge leaves no lasting offset.
POINT g_dragCursor = {0, 0};
POINT g_dragStart = {0, 0};
bool g_dragging = false;
// Popups are never activated and have no task bar entry, as Kowrel's markers: so no window
// manager takes them over. With --activate they take the keyboard when clicked and are activated
// when first shown; under Wine an activated window is then handed to the window manager (one that
// became so only during a drag would lose the mouse capture, so they are activated at once).
bool g_popupsActivate = false;

struct CPoint {
    double x;
    double y;
};

// The popup's region, its size and where its tip and label lie inside it.
HRGN MakeShape(CPopup& popup, SIZE* size)
{
    // A triangle from the tip and a round body around the label.
    const CShapeRow& shape = ShapeRowFor(popup.direction);
    HRGN region = CreatePolygonRgn(shape.p, 3, WINDING);
    POINT body[kDiscPoints];
    for (int i = 0; i < kDiscPoints; ++i) {
        body[i].x = shape.label.x + kDiscOffsets[i].x;
        body[i].y = shape.label.y + kDiscOffsets[i].y;
    }
    HRGN round = CreatePolygonRgn(body, kDiscPoints, WINDING);
    CombineRgn(region, region, round, RGN_OR);
    DeleteObject(round);
    RECT box;
    GetRgnBox(region, &box);
    // A window region is measured from the window's corner, but the shape has its tip at the
    // origin and may reach to negative coordinates. Shifting by the box fixes that: a left edge at
    // -20 moves to 0 and puts the tip at x 20.
    OffsetRgn(region, -box.left, -box.top);
    popup.tipX = -box.left;
    popup.tipY = -box.top;
    popup.labelX = shape.label.x - box.left;
    popup.labelY = shape.label.y - box.top;
    size->cx = box.right - box.left;
    size->cy = box.bottom - box.top;
    // The caller owns the region until SetWindowRgn takes it over.
    return region;
}

// Brings the window to the tip position already stored in popup.x and popup.y, showing it if it
// was hidden.
void MovePopup(CPopup& popup)
{
    const UINT show = popup.shown ? 0 : SWP_SHOWWINDOW;
    // Activation is allowed just for a first showing before the panel appears. A centre that comes
    // back during a drag must not activate, as that could end the mouse capture.
    const UINT activate = !popup.shown && g_popupsActivate && !g_panelShown ? 0 : SWP_NOACTIVATE;
    SetWindowPos(popup.hwnd, nullptr, popup.x - popup.tipX, popup.y - popup.tipY, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | show | activate);
    popup.shown = true;
    // Paints at once instead of leaving WM_PAINT to the queue, so the repaint belongs to the step
    // that caused it.
    UpdateWindow(popup.hwnd);
}

void HidePopup(CPopup& popup)
{
    if (popup.shown) {
        ShowWindow(popup.hwnd, SW_HIDE);
        popup.shown = false;
    }
}

// Writes a field only when its text differs from the last one, which spares the repaint during a
// drag. Nothing else may write these fields, or the kept copy would no longer match.
void SetField(int index, const wchar_t* text)
{
    if (wcscmp(g_texts[index], text) != 0) {
        wcscpy_s(g_texts[index], kTextCapacity, text);
        SetDlgItemTextW(g_panel, kFieldFirst + index, text);
    }
}

// Rounds a centre to its pixel and moves its popup there, or hides it when it has no finite place
// or lies too far out. Vertices in one line have no circumcentre, for example, and the division by
// zero ends here as a hidden popup.
void PlaceCentre(CPopup& popup, CPoint at)
{
    const bool finite = isfinite(at.x) && isfinite(at.y);
    // Rounds to the nearest pixel, halves upward: 533.33 gives 533 and -2.5 gives -2.
    const double x = finite ? floor(at.x + 0.5) : 0.0;
    const double y = finite ? floor(at.y + 0.5) : 0.0;
    // The range is tested while the values are still doubles, because converting one that does not
    // fit an int is undefined.
    if (!finite || x < -kNearScreen || y < -kNearScreen || x >= g_screenWidth + kNearScreen ||
        y >= g_screenHeight + kNearScreen) {
        HidePopup(popup);
        return;
    }
    const int px = static_cast<int>(x);
    const int py = static_cast<int>(y);
    // The shown test is needed because a hidden popup keeps its old position and must appear again
    // even at the same pixel.
    if (popup.shown && px == popup.x && py == popup.y) {
        return;
    }
    popup.x = px;
    popup.y = py;
    MovePopup(popup);
}

// Weighted mean of the three vertices. Weights may be negative, as for the excentres; if they sum
// to zero the result is not finite and PlaceCentre hides the popup.
CPoint Weighted(CPoint a, CPoint b, CPoint c, double wa, double wb, double wc)
{
    const double w = wa + wb + wc;
    CPoint p = {(wa * a.x + wb * b.x + wc * c.x) / w, (wa * a.y + wb * b.y + wc * c.y) / w};
    return p;
}

// The seven values and the seven centres of the triangle, straight from the popups' tips.
void Recompute()
{
    const CPoint a = {static_cast<double>(g_popups[kVertexA].x), static_cast<double>(g_popups[kVertexA].y)};
    const CPoint b = {static_cast<double>(g_popups[kVertexB].x), static_cast<double>(g_popups[kVertexB].y)};
    const CPoint c = {static_cast<double>(g_popups[kVertexC].x), static_cast<double>(g_popups[kVertexC].y)};
    const double ref = hypot(static_cast<double>(g_popups[kModelB].x - g_popups[kModelA].x),
                             static_cast<double>(g_popups[kModelB].y - g_popups[kModelA].y));
    // Length per pixel. Lengths are multiplied by it once, the area twice, and the product of
    // three sides three times.
    const double unit = kScale / ref;
    const double sideA = hypot(c.x - b.x, c.y - b.y);    // pixels
    const double sideB = hypot(c.x - a.x, c.y - a.y);
    const double sideC = hypot(b.x - a.x, b.y - a.y);
    // Twice the signed area. With the starting vertices (400, 300), (700, 300) and (500, 100) it
    // is 300 * -200 - 100 * 0 = -60000; the sign depends on which way round the vertices run.
    const double cross = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    // Each angle comes from the cross and dot products of the two sides meeting there. The cross
    // product has the same size at all three vertices, and fabs drops its sign. At the start the
    // angles are 63, 45 and 72 degrees.
    const double angleA = fabs(atan2(cross, (b.x - a.x) * (c.x - a.x) + (b.y - a.y) * (c.y - a.y)));
    const double angleB = fabs(atan2(cross, (a.x - b.x) * (c.x - b.x) + (a.y - b.y) * (c.y - b.y)));
    const double angleC = fabs(atan2(cross, (a.x - c.x) * (b.x - c.x) + (a.y - c.y) * (b.y - c.y)));
    const double area = fabs(cross) / 2.0 * unit * unit;
    const double perimeter = (sideA + sideB + sideC) * unit;
    const double toDegrees = 180.0 / 3.141592653589793;

    wchar_t text[kTextCapacity];
    // Side names follow the opposite vertex, so field AB shows sideC, AC sideB and BC sideA.
    swprintf_s(text, kTextCapacity, L"%.2f", sideC * unit);
    SetField(0, text);
    swprintf_s(text, kTextCapacity, L"%.2f", sideB * unit);
    SetField(1, text);
    swprintf_s(text, kTextCapacity, L"%.2f", sideA * unit);
    SetField(2, text);
    swprintf_s(text, kTextCapacity, L"%.0f", angleA * toDegrees);
    SetField(3, text);
    swprintf_s(text, kTextCapacity, L"%.0f", angleB * toDegrees);
    SetField(4, text);
    swprintf_s(text, kTextCapacity, L"%.0f", angleC * toDegrees);
    SetField(5, text);
    swprintf_s(text, kTextCapacity, L"%.1f", area);
    SetField(6, text);
    // Inradius as twice the area over the perimeter: 60000 / 806.45 gives 74.4 at the start.
    swprintf_s(text, kTextCapacity, L"%.1f", 2.0 * area / perimeter);
    SetField(7, text);
    // Circumradius as the product of the sides over four times the area, 158.1 at the start. The
    // three unit factors turn the pixel product into the area's scale.
    swprintf_s(text, kTextCapacity, L"%.1f", sideA * sideB * sideC * unit * unit * unit / (4.0 * area));
    SetField(8, text);

    // Twice the cross product, the common divisor of the circumcentre's coordinates. At the start
    // it is -120000 and the circumcentre is (550, 250). It is zero when the vertices lie in one
    // line.
    const double d = 2.0 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    const double a2 = a.x * a.x + a.y * a.y;
    const double b2 = b.x * b.x + b.y * b.y;
    const double c2 = c.x * c.x + c.y * c.y;
    const CPoint o = {(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                      (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d};
    // The orthocentre is the sum of the vertices less twice the circumcentre: (1600 - 1100, 700 -
    // 500) = (500, 200) at the start.
    const CPoint h = {a.x + b.x + c.x - 2.0 * o.x, a.y + b.y + c.y - 2.0 * o.y};
    // Side lengths as weights give the incentre, and equal weights below give the centroid.
    PlaceCentre(g_popups[kFirstCentre + 0], Weighted(a, b, c, sideA, sideB, sideC));
    PlaceCentre(g_popups[kFirstCentre + 1], o);
    PlaceCentre(g_popups[kFirstCentre + 2], h);
    PlaceCentre(g_popups[kFirstCentre + 3], Weighted(a, b, c, 1.0, 1.0, 1.0));
    // Turning one side's weight negative gives the excentre opposite that vertex; for A at the
    // start it is about (803, 51).
    PlaceCentre(g_popups[kFirstCentre + 4], Weighted(a, b, c, -sideA, sideB, sideC));
    PlaceCentre(g_popups[kFirstCentre + 5], Weighted(a, b, c, sideA, -sideB, sideC));
    PlaceCentre(g_popups[kFirstCentre + 6], Weighted(a, b, c, sideA, sideB, -sideC));
}

void PaintPopup(HWND window, const CPopup& popup)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT rect;
    GetClientRect(window, &rect);
    HBRUSH brush = CreateSolidBrush(popup.colour);
    // The whole rectangle is filled, since the window's region cuts the drawing to the popup's
    // shape.
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    HGDIOBJ oldFont = SelectObject(dc, g_font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT label = {popup.labelX - 16, popup.labelY - 16, popup.labelX + 16, popup.labelY + 16};
    DrawTextW(dc, popup.label, -1, &label, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    // The shared font goes out of the device context before EndPaint; it is used again by the next
    // paint.
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

LRESULT CALLBACK PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null for the messages that arrive while the window is being created, because CreatePopups
    // stores the pointer after CreateWindowExW returns.
    CPopup* popup = reinterpret_cast<CPopup*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!popup) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_PAINT:
        PaintPopup(window, *popup);
        return 0;
    // Claims the erasing as done: PaintPopup covers the whole window, and a separate erase would
    // only flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        // The pointer comparison works because the three vertices are neighbours in g_popups.
        // Model points and centres swallow the click without a drag.
        if (popup >= &g_popups[kVertexA] && popup <= &g_popups[kVertexC]) {
            // The keys go to the panel's side, as with Kowrel's markers.
            if (!g_popupsActivate && GetForegroundWindow() != g_panel) {
                SetForegroundWindow(g_panel);
            }
            GetCursorPos(&g_dragCursor);
            g_dragStart.x = popup->x;
            g_dragStart.y = popup->y;
            g_dragging = true;
            SetCapture(window);
        }
        return 0;
    case WM_MOUSEMOVE: {
        if (!g_dragging || GetCapture() != window) {
            return 0;
        }
        POINT cursor;
        GetCursorPos(&cursor);
        // Adds the cursor's displacement to the starting tip, so the tip does not jump to the
        // cursor. With the tip at 700, a press at 705 and the cursor now at 715, x becomes 710.
        int x = g_dragStart.x + cursor.x - g_dragCursor.x;
        int y = g_dragStart.y + cursor.y - g_dragCursor.y;
        // Keeps the tip on the primary screen, from 0 to the width or height less one.
        x = x < 0 ? 0 : (x >= g_screenWidth ? g_screenWidth - 1 : x);
        y = y < 0 ? 0 : (y >= g_screenHeight ? g_screenHeight - 1 : y);
        if (x != popup->x || y != popup->y) {
            popup->x = x;
            popup->y = y;
            MovePopup(*popup);
            // Comes after the new tip position is stored, since Recompute reads the vertices from
            // g_popups.
            Recompute();
        }
        return 0;
    }
    case WM_LBUTTONUP:
        if (GetCapture() == window) {
            // Releasing the capture brings WM_CAPTURECHANGED, which ends the drag; losing the
            // capture in another way ends it there too.
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Wine may report the capture taken again by this same window: the drag goes on.
        if (reinterpret_cast<HWND>(lParam) != window) {
            g_dragging = false;
        }
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == kExitCommand) {
            DestroyWindow(window);
            return 0;
        }
        break;
    case WM_CTLCOLORSTATIC:
        // Read-only edits and labels on the panel's own background.
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        // A system brush, which belongs to Windows and must not be deleted.
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Creates a visible child of the panel, so g_panel and g_font must be set before. For a child
// window the menu argument carries the control id.
HWND AddControl(const wchar_t* cls, const wchar_t* text, DWORD style, DWORD exStyle, int id, int x, int y,
                int width, int height)
{
    HWND control = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                                   g_panel, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), g_instance,
                                   nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(g_font), FALSE);
    return control;
}

bool CreatePanel()
{
    const wchar_t* const labels[kFieldCount + 1] = {
        L"AB", L"AC", L"BC", L"\u2220A", L"\u2220B", L"\u2220C", L"S", L"r", L"R", L"\u57fa\u6e96",
    };
    HMENU menu = LoadMenuW(g_instance, MAKEINTRESOURCEW(1));
    // Client size wanted; AdjustWindowRectEx adds the frame, with TRUE making room for the menu
    // bar.
    RECT frame = {0, 0, 118, 228};
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    AdjustWindowRectEx(&frame, style, TRUE, 0);
    g_panel = CreateWindowExW(0, kPanelClass, kPanelTitle, style, 64, 256, frame.right - frame.left,
                              frame.bottom - frame.top, nullptr, menu, g_instance, nullptr);
    if (!g_panel) {
        return false;
    }
    // One row more than there are fields: the last, at y 10 + 21 * 9 = 199, is the reference field
    // with its spinner.
    for (int i = 0; i <= kFieldCount; ++i) {
        const int y = 10 + 21 * i;
        AddControl(L"STATIC", labels[i], SS_RIGHT, 0, kLabelFirst + i, 0, y + 3, 27, 13);
        if (i < kFieldCount) {
            AddControl(L"EDIT", L"", ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP, 0, kFieldFirst + i,
                       32, y, 73, 18);
        } else {
            AddControl(L"EDIT", L"", ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | WS_TABSTOP, 0, kReferenceField,
                       32, y, 57, 18);
            HWND spin = AddControl(UPDOWN_CLASSW, L"", UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0,
                                   kReferenceSpin, 92, y, 14, 18);
            // The buddy is set before the position, so that UDS_SETBUDDYINT writes the 100 into
            // the reference field.
            SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(g_panel, kReferenceField)), 0);
            SendMessageW(spin, UDM_SETRANGE32, 1, 30000);
            SendMessageW(spin, UDM_SETPOS32, 0, 100);
        }
    }
    return true;
}

void CreatePopups()
{
    for (CPopup& popup : g_popups) {
        SIZE size;
        HRGN region = MakeShape(popup, &size);
        const DWORD exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | (g_popupsActivate ? 0 : WS_EX_NOACTIVATE);
        popup.hwnd = CreateWindowExW(exStyle, kPopupClass, L"", WS_POPUP, popup.x - popup.tipX,
                                     popup.y - popup.tipY, size.cx, size.cy, g_panel, nullptr, g_instance,
                                     nullptr);
        SetWindowLongPtrW(popup.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&popup));
        // From here on the system owns the region, so it is not deleted here.
        SetWindowRgn(popup.hwnd, region, FALSE);
        if (popup.shown) {
            // Cleared so that MovePopup sees a hidden window and really shows it.
            popup.shown = false;
            MovePopup(popup);
        }
    }
}

} // namespace

// Sets up the screen size, font and classes before the windows that use them, then the panel
// before the popups it owns. Closing the panel destroys them too, and its WM_DESTROY ends the
// loop.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int)
{
    g_instance = instance;
    g_popupsActivate = wcsstr(commandLine, L"--activate") != nullptr;
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&icc);
    g_screenWidth = GetSystemMetrics(SM_CXSCREEN);
    g_screenHeight = GetSystemMetrics(SM_CYSCREEN);
    g_font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"MS UI Gothic");

    WNDCLASSEXW cls = {};
    cls.cbSize = sizeof(cls);
    cls.lpfnWndProc = PanelProc;
    cls.hInstance = instance;
    cls.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = kPanelClass;
    RegisterClassExW(&cls);
    // The same structure serves for the popups, without a background brush because they paint
    // themselves completely.
    cls.lpfnWndProc = PopupProc;
    cls.hIcon = nullptr;
    cls.hbrBackground = nullptr;
    cls.lpszClassName = kPopupClass;
    RegisterClassExW(&cls);

    if (!CreatePanel()) {
        return 1;
    }
    CreatePopups();
    Recompute();
    // Set after the popups are up: from now on MovePopup activates none of them.
    g_panelShown = true;
    ShowWindow(g_panel, SW_SHOW);
    UpdateWindow(g_panel);

    MSG msg;
    // Ends on WM_QUIT, which gives 0, and on an error, which gives -1.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Lets Tab move between the panel's fields; messages it does not use are dispatched as
        // usual.
        if (!IsDialogMessageW(g_panel, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    DeleteObject(g_font);
    return 0;
}
